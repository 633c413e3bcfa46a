#pragma once

#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Concurrency
{
    inline constexpr uint32_t kNoTimeOut = 0xFFFFFFFFu;

    enum class eResetKind : uint8_t { Automatic, Manual };
    enum class eInitialState : uint8_t { Signalled, NotSignalled };

    struct sEventState;  // the back end's event object

    // What one thread writes before Signal() is seen by the thread whose Wait() that signal ends.
    class cEvent
    {
    public:
        cEvent() = default;
        ~cEvent();
        cEvent(const cEvent&) = delete;
        cEvent& operator=(const cEvent&) = delete;

        cResult Create(eResetKind resetKind, eInitialState initialState);
        // Results::Success, Results::TimeOut (not logged) or Results::Failure (logged).
        cResult Wait(uint32_t timeLimitInMilliseconds = kNoTimeOut);
        cResult Signal();
        void Close();

        bool IsCreated() const { return m_state != nullptr; }

    private:
        sEventState* m_state = nullptr;
    };
}
