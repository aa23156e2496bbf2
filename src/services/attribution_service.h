#pragma once

#include <string>
#include <string_view>

namespace services {

/// Where attribution data is sent.
enum class AttributionEnvironment { Production, Sandbox };

/// How much the attribution service itself writes to its log.
enum class AttributionLogLevel { Verbose, Debug, Info, Warning, Error, Suppress };

/// "verbose", "debug", "info", "warning", "error", "suppress".
std::string_view ToString(AttributionLogLevel level);

/// Everything the attribution service is started with.
struct AttributionConfig {
    std::string appToken;  ///< The app's token: 12 lowercase letters and digits.
    AttributionEnvironment environment = AttributionEnvironment::Production;
    bool allowSuppressLog = false;  ///< Lets the service silence its own log output.
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;  ///< Whether events may be sent while the app is backgrounded.
};

/// The install-attribution service, started once per run.
class AttributionService {
public:
    virtual ~AttributionService() = default;

    /// Starts the service; a bad configuration leaves it off with an error in the engine log.
    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool IsRunning() const = 0;
};

/// Length of an attribution app token.
inline constexpr std::size_t kAttributionTokenLength = 12;

/// Empty when `token` is a well-formed app token (12 characters, each a lowercase ASCII letter
/// or a digit); otherwise what is wrong with it, in words.
std::string CheckAttributionToken(std::string_view token);

/// The attribution service on this machine: checks the configuration, then only notes in the
/// engine log that it runs. Nothing leaves the machine.
class LocalAttribution final : public AttributionService {
public:
    void Start(const AttributionConfig& config) override;
    bool IsRunning() const override { return m_Running; }

private:
    bool m_Running = false;
};

}  // namespace services
