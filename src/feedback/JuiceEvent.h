// The feedback hub's events: handlers called in subscription order, and the stepping modes of the
// triggers that listen to them.
#pragma once
#include <functional>
#include <vector>

namespace hr {

enum class JuiceStepping { AllAtOnce = 0, OneByOne = 1 };

template <class... Args>
class JuiceEvent {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = int;

    HandlerId Subscribe(Handler handler) {
        _handlers.push_back({++_lastId, std::move(handler)});
        return _lastId;
    }
    void Unsubscribe(HandlerId id) {
        std::erase_if(_handlers, [id](const Entry& e) { return e.id == id; });
    }
    // A handler may subscribe or unsubscribe while the event is raised; the raise walks a copy.
    void Raise(Args... args) const {
        std::vector<Entry> handlers = _handlers;
        for (const Entry& e : handlers)
            if (e.handler) e.handler(args...);
    }
    int SubscriberCount() const { return static_cast<int>(_handlers.size()); }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    std::vector<Entry> _handlers;
    HandlerId _lastId = 0;
};

using ScoreRaise = JuiceEvent<int>;
using HeightRaise = JuiceEvent<int>;
using JuiceReset = JuiceEvent<>;

}  // namespace hr
