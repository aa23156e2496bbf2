#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace services {

/// The app-events analytics service: app activations and named app events with string
/// parameters. Fire-and-forget: nothing reports back but the initialisation callback.
class AppEventsService {
public:
    /// One string parameter of an event.
    struct Parameter {
        std::string_view key;
        std::string_view value;
    };
    /// An event's parameters, distinct keys in the order they are sent. A view of the caller's
    /// strings, so logging an event copies nothing.
    using Parameters = std::initializer_list<Parameter>;

    virtual ~AppEventsService() = default;

    virtual bool IsInitialized() const = 0;
    /// Starts the service; `onInitialized` runs once it is ready (possibly before this returns).
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    /// Reports that the app came to the foreground.
    virtual void ActivateApp() = 0;
    /// Logs the app event `name`, with an optional number to sum and its parameters.
    virtual void LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                             Parameters parameters) = 0;
};

}  // namespace services
