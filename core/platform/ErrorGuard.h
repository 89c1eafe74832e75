#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// Runs an event handler so that no exception crosses the event loop: whatever the handler
// throws is shown in the error box, what it did before stays done, and the program goes on.
// Returns false when the handler failed.
bool runGuarded(const std::function<void()>& handler);

// Wraps a handler for connect(): connect(button, &QAbstractButton::clicked, this,
// guarded([this] { ... })). The signal's arguments are passed on when the handler takes them.
template <typename F>
auto guarded(F handler) {
    return [handler = std::move(handler)](auto&&... args) {
        runGuarded([&] {
            if constexpr (std::is_invocable_v<const F&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    };
}
