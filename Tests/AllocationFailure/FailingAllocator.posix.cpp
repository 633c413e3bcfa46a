// Linked only into vantrel-allocfail, a copy of the game whose n-th heap allocation fails.
//
// Counted are the allocations the engine and the game make on the main thread during start-up (until the first
// frame has been drawn) and shut-down (from StopApplication on): `new` called from our code, including the
// templates and the standard library's string and stream code that our code calls into, and our own calls of
// malloc, calloc and realloc (the Lua allocator the user settings give Lua among them). Allocations that SDL,
// Mesa or the C library make for themselves pass untouched: they don't promise to survive a failure. Which
// allocations are ours is told from the stack: return addresses inside the executable's code are ours, except
// for template code the executable shares with the libraries (a library's static constructors may run our copy
// of the string code), and a stack that passes through another library's code belongs to that library.
//
// VANTREL_FAIL_ALLOCATION=n makes the n-th counted allocation fail (0 or unset: none fails). Once the first frame
// has been drawn the game is sent a terminate signal, which shuts it down as the close button does. At exit a
// report line goes to standard error; VANTREL_ALLOCATION_LIST=FILE also writes every counted allocation there, one
// "n site path phase" line each: the site is the calling instruction's offset in the executable, the path a hash
// of the calls in our code that led there, the phase s (start-up) or e (shut-down).
#include <Graphics/Graphics.h>
#include <Application/iApplication.h>

#include <SDL.h>
#include <lua.hpp>

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>
#include <unwind.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C"
{
    extern char __executable_start[];
    extern char etext[];
    void* __real_malloc(std::size_t size);
    void* __real_calloc(std::size_t count, std::size_t size);
    void* __real_realloc(void* block, std::size_t size);
    // The sanitizers' stack printer, where the build has one.
    __attribute__((weak)) void __sanitizer_print_stack_trace();
}

namespace
{
    enum class ePhase : uint8_t
    {
        StartUp,
        Running,
        ShutDown,
    };
    constexpr char kPhaseNames[] = {'s', 'r', 'e'};

    struct sRange
    {
        uintptr_t begin = 0;
        uintptr_t end = 0;
    };

    struct sRecord
    {
        uint32_t site;
        uint64_t path;
        ePhase phase;
    };
    constexpr size_t kMaxRecords = 1u << 20;
    // Our code's frames that tell one road to an allocation from another.
    constexpr int kPathFrames = 12;
    sRecord s_records[kMaxRecords];

    std::atomic<ePhase> s_phase{ePhase::StartUp};
    uint64_t s_count = 0;
    uint64_t s_startUpCount = 0;
    uint64_t s_failAt = 0;
    uint32_t s_failedSite = 0;
    uint64_t s_failedPath = 0;
    bool s_hasFailed = false;

    // The code of a shared library; a call our code makes into it is our code's call.
    struct sLibrary
    {
        const char* name;
        sRange ranges[4];
        int rangeCount = 0;

        bool Contains(const uintptr_t address) const
        {
            for (int i = 0; i < rangeCount; ++i)
            {
                if (address >= ranges[i].begin && address < ranges[i].end)
                {
                    return true;
                }
            }
            return false;
        }
    };
    // The standard library allocates for the strings, streams and threads our code makes; Lua for our settings.
    sLibrary s_standardLibrary{"libstdc++", {}, 0};
    sLibrary s_lua{"liblua", {}, 0};
    // Where every stack of the main thread begins: main() and the static constructors are called from here.
    sLibrary s_cLibrary{"libc.so", {}, 0};

    int FindLibraryRanges(dl_phdr_info* const info, size_t, void*)
    {
        for (sLibrary* const library : {&s_standardLibrary, &s_lua, &s_cLibrary})
        {
            if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, library->name) == nullptr)
            {
                continue;
            }
            for (int i = 0; i < info->dlpi_phnum && library->rangeCount < 4; ++i)
            {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type == PT_LOAD && (header.p_flags & PF_X) != 0)
                {
                    const uintptr_t begin = info->dlpi_addr + header.p_vaddr;
                    library->ranges[library->rangeCount++] = {begin, begin + header.p_memsz};
                }
            }
        }
        return 0;
    }

    // Before any other static constructor of ours, so that what they allocate is told apart and counted too.
    __attribute__((constructor(101))) void SetUp()
    {
        dl_iterate_phdr(&FindLibraryRanges, nullptr);
        if (const char* const text = std::getenv("VANTREL_FAIL_ALLOCATION"))
        {
            s_failAt = std::strtoull(text, nullptr, 10);
        }
    }

    bool IsInExecutable(const uintptr_t address)
    {
        return address >= reinterpret_cast<uintptr_t>(__executable_start) &&
               address < reinterpret_cast<uintptr_t>(etext);
    }

    bool IsMainThread()
    {
        static thread_local int s_isMain = -1;
        if (s_isMain < 0)
        {
            s_isMain = gettid() == getpid() ? 1 : 0;
        }
        return s_isMain == 1;
    }

    struct sWalk
    {
        const sLibrary* library;
        bool hasSeenLibrary = false;
        int depth = 0;
        uintptr_t site = 0;
    };

    _Unwind_Reason_Code VisitFrame(_Unwind_Context* const context, void* const argument)
    {
        sWalk& walk = *static_cast<sWalk*>(argument);
        if (++walk.depth > 64)
        {
            return _URC_END_OF_STACK;
        }
        const uintptr_t address = _Unwind_GetIP(context);
        if (walk.library->Contains(address))
        {
            walk.hasSeenLibrary = true;
            return _URC_NO_REASON;
        }
        if (!walk.hasSeenLibrary)
        {
            return _URC_NO_REASON;  // the frames below the library's: this file's, or the allocator we give Lua
        }
        if (IsInExecutable(address))
        {
            walk.site = address;
        }
        return _URC_END_OF_STACK;
    }

    // Where our code called into the library that now allocates; 0 when the library wasn't called by our code.
    uintptr_t FindSiteBeyond(const sLibrary& library)
    {
        sWalk walk{&library};
        _Unwind_Backtrace(&VisitFrame, &walk);
        return walk.site;
    }

    // Template code that the executable shares with the libraries: a library's own string code may run there.
    bool IsSharedCode(const uintptr_t address)
    {
        Dl_info info{};
        ElfW(Sym)* symbol = nullptr;
        if (dladdr1(reinterpret_cast<void*>(address), &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) == 0 ||
            symbol == nullptr)
        {
            return false;
        }
        const auto begin = reinterpret_cast<uintptr_t>(info.dli_saddr);
        return address >= begin && address < begin + symbol->st_size;
    }

    struct sCallerWalk
    {
        uintptr_t caller;
        bool hasReachedCaller = false;
        bool isCalledByLibrary = false;
        int depth = 0;
        uintptr_t site = 0;
    };

    _Unwind_Reason_Code VisitCaller(_Unwind_Context* const context, void* const argument)
    {
        sCallerWalk& walk = *static_cast<sCallerWalk*>(argument);
        const uintptr_t address = _Unwind_GetIP(context);
        walk.hasReachedCaller = walk.hasReachedCaller || address == walk.caller;
        if (!walk.hasReachedCaller || s_standardLibrary.Contains(address))
        {
            return ++walk.depth > 256 ? _URC_END_OF_STACK : _URC_NO_REASON;
        }
        if (IsInExecutable(address))
        {
            if (walk.site == 0 && !IsSharedCode(address))
            {
                walk.site = address;
            }
            return ++walk.depth > 256 ? _URC_END_OF_STACK : _URC_NO_REASON;
        }
        // Below this frame lies only our code and the standard library's; it must be where the program starts,
        // not a library (a graphics driver's static constructors, say) running template code it shares with us.
        walk.isCalledByLibrary = !s_cLibrary.Contains(address);
        return _URC_END_OF_STACK;
    }

    // Where in our code an operator new was called from, or 0 when it wasn't ours: the first of our own frames
    // past the standard library's and the template code the executable shares with the libraries, on a stack
    // that no other library's code called.
    uintptr_t FindOurSite(const uintptr_t caller)
    {
        if (!IsInExecutable(caller) && !s_standardLibrary.Contains(caller))
        {
            return 0;
        }
        sCallerWalk walk{caller};
        _Unwind_Backtrace(&VisitCaller, &walk);
        return walk.isCalledByLibrary ? 0 : walk.site;
    }

    struct sPathWalk
    {
        uint64_t hash = 14695981039346656037ull;
        int ourFrames = 0;
        int depth = 0;
    };

    _Unwind_Reason_Code HashFrame(_Unwind_Context* const context, void* const argument)
    {
        sPathWalk& walk = *static_cast<sPathWalk*>(argument);
        const uintptr_t address = _Unwind_GetIP(context);
        if (IsInExecutable(address))
        {
            uint64_t offset = address - reinterpret_cast<uintptr_t>(__executable_start);
            for (int i = 0; i < 8; ++i, offset >>= 8)
            {
                walk.hash = (walk.hash ^ (offset & 0xFF)) * 1099511628211ull;
            }
            ++walk.ourFrames;
        }
        return ++walk.depth > 64 || walk.ourFrames >= kPathFrames ? _URC_END_OF_STACK : _URC_NO_REASON;
    }

    // The calls in our code that led to an allocation, as one number: one allocation site reached by two roads
    // (a template's, or a helper's, called from two places) counts as two places to fail.
    uint64_t HashPath()
    {
        sPathWalk walk;
        _Unwind_Backtrace(&HashFrame, &walk);
        return walk.hash;
    }

    // Counts an allocation of ours; true when it is the one to fail.
    bool CountAndDecide(const uintptr_t site)
    {
        const ePhase phase = s_phase.load(std::memory_order_relaxed);
        if (site == 0 || phase == ePhase::Running || !IsMainThread())
        {
            return false;
        }
        const auto offset = static_cast<uint32_t>(site - reinterpret_cast<uintptr_t>(__executable_start));
        const uint64_t path = HashPath();
        if (s_count < kMaxRecords)
        {
            s_records[s_count] = {offset, path, phase};
        }
        ++s_count;
        if (phase == ePhase::StartUp)
        {
            s_startUpCount = s_count;
        }
        if (s_count == s_failAt)
        {
            s_hasFailed = true;
            s_failedSite = offset;
            s_failedPath = path;
            if (__sanitizer_print_stack_trace != nullptr && std::getenv("VANTREL_FAIL_ALLOCATION_TRACE") != nullptr)
            {
                __sanitizer_print_stack_trace();
            }
            return true;
        }
        return false;
    }

    void* Allocate(std::size_t size, const std::align_val_t alignment, const uintptr_t caller)
    {
        if (CountAndDecide(FindOurSite(caller)))
        {
            return nullptr;
        }
        const auto align = static_cast<std::size_t>(alignment);
        if (size == 0)
        {
            size = 1;
        }
        if (align <= alignof(std::max_align_t))
        {
            return __real_malloc(size);
        }
        return std::aligned_alloc(align, (size + align - 1) / align * align);
    }

    void* AllocateOrThrow(const std::size_t size, const std::align_val_t alignment, const uintptr_t caller)
    {
        if (void* const memory = Allocate(size, alignment, caller))
        {
            return memory;
        }
        throw std::bad_alloc();
    }

    constexpr std::align_val_t kPlain{alignof(std::max_align_t)};

    uintptr_t Caller(void* const address)
    {
        return reinterpret_cast<uintptr_t>(address);
    }

    // Lua's own allocator, for the state made by luaL_newstate: the same as its default, but counted.
    void* AllocateForLua(void*, void* const block, const std::size_t oldSize, const std::size_t newSize)
    {
        if (newSize == 0)
        {
            std::free(block);
            return nullptr;
        }
        const bool grows = block == nullptr || newSize > oldSize;
        if (grows && CountAndDecide(FindSiteBeyond(s_lua)))
        {
            return nullptr;
        }
        return __real_realloc(block, newSize);
    }

    int PinLibrary(dl_phdr_info* const info, size_t, void*)
    {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        {
            dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
    }

    __attribute__((destructor)) void Report()
    {
        char line[256];
        int length = std::snprintf(line, sizeof(line),
            "allocation failure injection: %llu allocations counted, %llu in start-up; ",
            static_cast<unsigned long long>(s_count), static_cast<unsigned long long>(s_startUpCount));
        if (s_hasFailed)
        {
            length += std::snprintf(line + length, sizeof(line) - static_cast<size_t>(length),
                "allocation %llu failed at vantrel+0x%x on path %016llx\n", static_cast<unsigned long long>(s_failAt),
                s_failedSite, static_cast<unsigned long long>(s_failedPath));
        }
        else
        {
            length += std::snprintf(line + length, sizeof(line) - static_cast<size_t>(length), "none failed\n");
        }
        if (write(STDERR_FILENO, line, static_cast<size_t>(length)) < 0)
        {
            return;
        }
        const char* const listPath = std::getenv("VANTREL_ALLOCATION_LIST");
        if (listPath == nullptr)
        {
            return;
        }
        if (std::FILE* const list = std::fopen(listPath, "w"))
        {
            const uint64_t recorded = s_count < kMaxRecords ? s_count : kMaxRecords;
            for (uint64_t i = 0; i < recorded; ++i)
            {
                std::fprintf(list, "%llu 0x%x %016llx %c\n", static_cast<unsigned long long>(i + 1),
                    s_records[i].site, static_cast<unsigned long long>(s_records[i].path),
                    kPhaseNames[static_cast<int>(s_records[i].phase)]);
            }
            std::fclose(list);
        }
    }
}

// Our code's own calls of the C allocator, redirected here by the linker (--wrap).
extern "C" void* __wrap_malloc(const std::size_t size)
{
    return CountAndDecide(Caller(__builtin_return_address(0))) ? nullptr : __real_malloc(size);
}

extern "C" void* __wrap_calloc(const std::size_t count, const std::size_t size)
{
    return CountAndDecide(Caller(__builtin_return_address(0))) ? nullptr : __real_calloc(count, size);
}

extern "C" void* __wrap_realloc(void* const block, const std::size_t size)
{
    // Shrinking a block never fails for real, so only growth is counted.
    const bool grows = block == nullptr || size > malloc_usable_size(block);
    if (size == 0 || !grows)
    {
        return __real_realloc(block, size);
    }
    // For the allocator we give Lua, the site is where our code called Lua.
    const uintptr_t luaSite = FindSiteBeyond(s_lua);
    if (CountAndDecide(luaSite != 0 ? luaSite : Caller(__builtin_return_address(0))))
    {
        return nullptr;
    }
    return __real_realloc(block, size);
}

extern "C" lua_State* __wrap_luaL_newstate()
{
    return lua_newstate(&AllocateForLua, nullptr);
}

// A failed start's message box is answered at once, as where no box can be shown: its text is on standard error
// already, and the runs need no one to press a key.
extern "C" int __wrap_SDL_ShowSimpleMessageBox(Uint32, const char*, const char*, SDL_Window*)
{
    return -1;
}

// Start-up ends with the first frame; then the game is asked to shut down, and shut-down is counted from its start.
extern "C" tevrak::cResult __real__ZN6tevrak8Graphics11RenderFrameEv();
extern "C" tevrak::cResult __wrap__ZN6tevrak8Graphics11RenderFrameEv()
{
    const bool isFirst = s_phase.load() == ePhase::StartUp;
    if (isFirst)
    {
        s_phase.store(ePhase::Running);
    }
    const tevrak::cResult result = __real__ZN6tevrak8Graphics11RenderFrameEv();
    if (isFirst)
    {
        kill(getpid(), SIGTERM);
    }
    return result;
}

extern "C" tevrak::cResult __real__ZN6tevrak11Application12iApplication15StopApplicationEv(
    tevrak::Application::iApplication* application);
extern "C" tevrak::cResult __wrap__ZN6tevrak11Application12iApplication15StopApplicationEv(
    tevrak::Application::iApplication* const application)
{
    s_phase.store(ePhase::ShutDown);
    // The libraries loaded for the run (the graphics driver's among them) stay loaded to the end, so that the
    // leak check can name them as the caller of their own one-time blocks, which the suppression list covers.
    dl_iterate_phdr(&PinLibrary, nullptr);
    return __real__ZN6tevrak11Application12iApplication15StopApplicationEv(application);
}

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size, kPlain, Caller(__builtin_return_address(0)));
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size, kPlain, Caller(__builtin_return_address(0)));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, kPlain, Caller(__builtin_return_address(0)));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, kPlain, Caller(__builtin_return_address(0)));
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, alignment, Caller(__builtin_return_address(0)));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, alignment, Caller(__builtin_return_address(0)));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, alignment, Caller(__builtin_return_address(0)));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, alignment, Caller(__builtin_return_address(0)));
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
