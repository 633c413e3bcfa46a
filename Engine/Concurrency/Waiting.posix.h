#pragma once

#include "cEvent.h"

#include <Platform/Text.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <system_error>

// What the events and threads of the C++ library's back end share.
namespace tevrak::Concurrency::Waiting
{
    // Waits under the lock until isDone() holds, for at most the time limit (or without one, kNoTimeOut). False
    // when the time ran out first.
    template <typename tPredicate>
    bool WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                   const uint32_t timeLimitInMilliseconds, const tPredicate isDone)
    {
        if (timeLimitInMilliseconds == kNoTimeOut)
        {
            condition.wait(lock, isDone);
            return true;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitInMilliseconds);
        return condition.wait_until(lock, deadline, isDone);
    }

    // The system's text for the error a thread or lock operation of the library threw.
    inline std::string SystemErrorText(const std::system_error& error)
    {
        return Platform::GetSystemErrorText(static_cast<uint32_t>(error.code().value()));
    }
}
