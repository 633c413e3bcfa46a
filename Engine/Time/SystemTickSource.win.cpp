#include "Time.h"

#include <Logging/Logging.h>
#include <Platform/Text.h>

#include <windows.h>

namespace tevrak::Time
{
    namespace
    {
        class cPerformanceCounter final : public iTickSource
        {
        public:
            cResult QueryTicksPerSecond(uint64_t& ticksPerSecond) override
            {
                LARGE_INTEGER frequency{};
                if (!QueryPerformanceFrequency(&frequency))
                {
                    const DWORD errorCode = GetLastError();
                    Logging::WriteMessage("Windows failed to query performance frequency: %s",
                        Platform::GetSystemErrorText(errorCode).c_str());
                    return Results::Failure;
                }
                ticksPerSecond = static_cast<uint64_t>(frequency.QuadPart);
                return Results::Success;
            }

            uint64_t ReadTicks() override
            {
                LARGE_INTEGER now{};
                QueryPerformanceCounter(&now);
                return static_cast<uint64_t>(now.QuadPart);
            }
        };
    }

    iTickSource& GetSystemTickSource()
    {
        static cPerformanceCounter s_counter;
        return s_counter;
    }
}
