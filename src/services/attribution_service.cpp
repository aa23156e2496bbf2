/*
 * Checks the form of an app token and runs the local attribution service, which only writes to the
 * engine log. Start passes the configured token through CheckAttributionToken and changes its
 * running flag only when that reports no problem. The settings loader uses the same check, so both
 * accept the same tokens.
 */
#include "services/attribution_service.h"

#include <fmt/format.h>

#include "engine/log/log.h"

namespace services {

std::string_view ToString(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "verbose";
        case AttributionLogLevel::Debug:
            return "debug";
        case AttributionLogLevel::Info:
            return "info";
        case AttributionLogLevel::Warning:
            return "warning";
        case AttributionLogLevel::Error:
            return "error";
        case AttributionLogLevel::Suppress:
            return "suppress";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

std::string CheckAttributionToken(std::string_view token) {
    if (token.size() != kAttributionTokenLength) {
        return fmt::format("it has {} characters, not {}", token.size(), kAttributionTokenLength);
    }
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!ok) {
            // Positions count from 1 and the first bad one ends the check: "Abcdefgh123!" reports
            // character 1 and not the 12th.
            return fmt::format("character {} is not a lowercase letter or a digit", i + 1);
        }
    }
    return {};
}

void LocalAttribution::Start(const AttributionConfig& config) {
    // Tested before the token, so a second start with a malformed one only warns and the service
    // keeps running.
    if (m_Running) {
        engine::Log::Warning("attribution: already started; the second start is ignored");
        return;
    }
    if (std::string why = CheckAttributionToken(config.appToken); !why.empty()) {
        engine::Log::Error("attribution: the app token is malformed ({}); the service stays off",
                           why);
        return;
    }
    // Set only past the check, so after a refused start another call can still succeed.
    m_Running = true;
    // The stand-in sends nothing anywhere; the settings are what a real service would be given.
    engine::Log::Info(
        "attribution: the local stand-in started ({} settings, background sending {}); "
        "nothing leaves this machine",
        config.environment == AttributionEnvironment::Production ? "production" : "sandbox",
        config.sendInBackground ? "on" : "off");
}

}  // namespace services
