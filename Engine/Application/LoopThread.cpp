/*
 * Runs the application loop on the renderer's hand-over functions, or on an override set before
 * the thread reads it.
 */
#include "ApplicationLoop.h"

#include <Graphics/Graphics.h>

#include <atomic>

namespace tevrak::Application
{
    namespace
    {
        std::atomic<const sRendererHandOver*> s_handOverOverride{nullptr};
    }

    sRendererHandOver GetGraphicsHandOver()
    {
        return {Graphics::WaitUntilSubmittable, Graphics::SetElapsedTimes, Graphics::SignalSubmissionComplete,
                Graphics::SetNextStepTick};
    }

    void SetRendererHandOverOverride(const sRendererHandOver* handOver)
    {
        s_handOverOverride.store(handOver);
    }

    void LoopThreadEntry(void* application)
    {
        const sRendererHandOver* handOver = s_handOverOverride.load();
        // The conditional copies the chosen struct into a temporary that lasts for the whole call,
        // so a later override leaves this loop unchanged.
        RunApplicationLoop(
            *static_cast<iApplication*>(application), handOver != nullptr ? *handOver : GetGraphicsHandOver());
    }
}
