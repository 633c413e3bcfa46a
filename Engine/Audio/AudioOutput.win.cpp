#include "AudioOutput.h"
#include "cXAudioFeed.win.h"

#include <Logging/Logging.h>
#include <Platform/LastErrorText.win.h>
#include <Platform/Text.h>

#include <windows.h>

#include <mmdeviceapi.h>
#include <xaudio2.h>
// The device's name is a property key that no import library holds: this file defines it.
#include <initguid.h>
#include <functiondiscoverykeys_devpkey.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tevrak::Audio
{
    namespace
    {
        using XAudio2CreateFunction = HRESULT(WINAPI*)(IXAudio2**, UINT32, XAUDIO2_PROCESSOR);

        // The system has no text for XAudio2's own codes.
        std::string DescribeResult(const HRESULT result)
        {
            std::string text;
            switch (result)
            {
            case XAUDIO2_E_INVALID_CALL:
                text = "XAUDIO2_E_INVALID_CALL";
                break;
            case XAUDIO2_E_XMA_DECODER_ERROR:
                text = "XAUDIO2_E_XMA_DECODER_ERROR";
                break;
            case XAUDIO2_E_XAPO_CREATION_FAILED:
                text = "XAUDIO2_E_XAPO_CREATION_FAILED";
                break;
            case XAUDIO2_E_DEVICE_INVALIDATED:
                text = "XAUDIO2_E_DEVICE_INVALIDATED";
                break;
            default:
                text = Platform::GetSystemErrorText(static_cast<uint32_t>(result));
                break;
            }
            // The width of 10 counts the 0x prefix, so E_FAIL gives "0x80004005": ten characters
            // and the terminator, which fit in 16.
            char code[16];
            snprintf(code, sizeof(code), "%#010x", static_cast<unsigned int>(result));
            return text + " (HRESULT " + code + ")";
        }

        // Completes the sentence that whatFailed begins, so callers pass a clause without a full
        // stop, such as "XAudio2 failed to create its engine".
        void LogStartFailure(const char* const whatFailed, const HRESULT result)
        {
            Logging::WriteMessage("%s, so the game plays without sound: %s", whatFailed,
                                  DescribeResult(result).c_str());
        }

        // XAudio2's callback interfaces are never deleted through (they have no destructor at all): the watch is
        // a static object that outlives every call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
        // XAudio2 reports here, on its own thread, that the device has gone (unplugged, disabled, its driver
        // ended); the engine then plays nothing more.
        class cXAudioEngineWatch final : public IXAudio2EngineCallback
        {
        public:
            // The interface declares both pass callbacks pure virtual, so they need bodies even
            // though nothing is done in them.
            void STDMETHODCALLTYPE OnProcessingPassStart() override {}
            void STDMETHODCALLTYPE OnProcessingPassEnd() override {}
            // Runs on XAudio2's thread, where voices must not be destroyed, so it just raises the
            // flag; CheckOutput reports the loss and StopOutput does the clean-up.
            void STDMETHODCALLTYPE OnCriticalError(HRESULT) override { isLost.store(true, std::memory_order_release); }

            // Written on XAudio2's thread and read by CheckOutput on the game's, hence atomic.
            // CloseOutput leaves it as it is; StartOutput clears it before the watch is registered
            // again.
            std::atomic<bool> isLost{false};
        };
#pragma GCC diagnostic pop

        struct sXAudioOutput
        {
            HMODULE library = nullptr;
            IXAudio2* engine = nullptr;
            bool isWatched = false;
            IXAudio2MasteringVoice* masteringVoice = nullptr;
            IXAudio2SourceVoice* sourceVoice = nullptr;
            // Set once the whole start has succeeded. It stays true after the device is lost, so
            // that StopOutput still releases everything.
            bool isPlaying = false;
            // Keeps CheckOutput from logging the same loss at each call.
            bool isLostReported = false;
        };

        // COM serves a thread that calls XAudio2 or the device list for as long as it calls: the output is started
        // on one thread and stopped on another.
        class cThreadCom
        {
        public:
            cThreadCom() : m_result(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
            ~cThreadCom()
            {
                if (SUCCEEDED(m_result))
                {
                    CoUninitialize();
                }
            }
            cThreadCom(const cThreadCom&) = delete;
            cThreadCom& operator=(const cThreadCom&) = delete;

            // A thread that COM already serves in a single-threaded apartment can use the device list as it is.
            bool IsUsable() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }
            HRESULT GetResult() const { return m_result; }

        private:
            HRESULT m_result;
        };

        // The feed and the watch are kept outside s_output because XAudio2 holds pointers to them,
        // and because the feed's counters must outlast the reset at the end of CloseOutput.
        sXAudioOutput s_output;
        cXAudioFeed s_feed;
        cXAudioEngineWatch s_engineWatch;

        // Each step undoes only what was done, so this serves a start that failed half-way as well as a stop.
        void CloseOutput()
        {
            s_feed.BeginStop();
            if (s_output.sourceVoice != nullptr)
            {
                s_output.sourceVoice->Stop(0);
                // Waits until XAudio2's thread is out of the voice's callbacks.
                s_output.sourceVoice->DestroyVoice();
            }
            if (s_output.masteringVoice != nullptr)
            {
                s_output.masteringVoice->DestroyVoice();
            }
            if (s_output.isWatched)
            {
                s_output.engine->UnregisterForCallbacks(&s_engineWatch);
            }
            if (s_output.engine != nullptr)
            {
                // The last reference: XAudio2's thread ends here.
                s_output.engine->Release();
            }
            if (s_output.library != nullptr)
            {
                FreeLibrary(s_output.library);
            }
            s_output = sXAudioOutput{};
        }

        // The name the user knows the device by, quoted, or a plain description when the system has none.
        std::string GetDeviceName(IMMDevice* const device)
        {
            // This text is what the log shows if the property store can't be opened or holds no
            // usable name.
            std::string name = "the default output device";
            IPropertyStore* properties = nullptr;
            if (FAILED(device->OpenPropertyStore(STGM_READ, &properties)))
            {
                return name;
            }
            // Made empty first so that PropVariantClear below is valid even if GetValue fails and
            // writes nothing.
            PROPVARIANT value;
            PropVariantInit(&value);
            // A PROPVARIANT is a tagged union: pwszVal may be read only when vt says that it holds
            // a wide string.
            if (SUCCEEDED(properties->GetValue(PKEY_Device_FriendlyName, &value)) && value.vt == VT_LPWSTR &&
                value.pwszVal != nullptr)
            {
                name = "\"" + Platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(value.pwszVal)) + "\"";
            }
            // Frees the string the system allocated; name already has its own UTF-8 copy.
            PropVariantClear(&value);
            properties->Release();
            return name;
        }

        // XAudio2 may make its mastering voice without any device to play on (Wine without a sound driver
        // does) and fail only later, so the system's default output device is looked for first.
        cResult FindOutputDevice(std::string& name)
        {
            IMMDeviceEnumerator* enumerator = nullptr;
            // Needs COM on this thread, which is why StartOutput sets that up before calling here.
            HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                              __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&enumerator));
            if (FAILED(result))
            {
                LogStartFailure("Windows failed to create its list of audio devices", result);
                return Results::Failure;
            }
            IMMDevice* device = nullptr;
            result = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
            // Released before the result is looked at, so that no path below has to; the device
            // holds its own reference.
            enumerator->Release();
            // A machine without speakers is an ordinary case, so it gets a plain message without
            // an error code.
            if (result == E_NOTFOUND)
            {
                Logging::WriteMessage("The system has no audio output device, so the game plays without sound");
                return Results::Failure;
            }
            if (FAILED(result))
            {
                LogStartFailure("Windows failed to find the default audio output device", result);
                return Results::Failure;
            }
            // The device serves only to prove that there is one and to name it in the log; the
            // engine isn't given it and picks the default by itself.
            name = GetDeviceName(device);
            device->Release();
            return Results::Success;
        }

        cResult CreateEngine()
        {
            // Loaded at run time rather than linked, so the game still starts where the DLL is
            // missing. The handle goes straight into s_output, so the failures below can return
            // without freeing it.
            s_output.library = LoadLibraryW(L"XAudio2_9.dll");
            if (s_output.library == nullptr)
            {
                Logging::WriteMessage("Windows failed to load XAudio2_9.dll, so the game plays without sound: %s",
                                      Platform::GetLastErrorText().c_str());
                return Results::Failure;
            }
            const FARPROC proc = GetProcAddress(s_output.library, "XAudio2Create");
            if (proc == nullptr)
            {
                Logging::WriteMessage("Windows failed to find XAudio2Create in XAudio2_9.dll, so the game plays "
                                      "without sound: %s",
                                      Platform::GetLastErrorText().c_str());
                return Results::Failure;
            }
            // The detour through void* keeps GCC from warning about a cast between unlike function
            // types.
            const auto create = reinterpret_cast<XAudio2CreateFunction>(reinterpret_cast<void*>(proc));
            if (const HRESULT result = create(&s_output.engine, 0, XAUDIO2_DEFAULT_PROCESSOR); FAILED(result))
            {
                // Whatever the failed call left here must not be released by CloseOutput; the two
                // voice pointers below are cleared for the same reason.
                s_output.engine = nullptr;
                LogStartFailure("XAudio2 failed to create its engine", result);
                return Results::Failure;
            }
            if (const HRESULT result = s_output.engine->RegisterForCallbacks(&s_engineWatch); FAILED(result))
            {
                LogStartFailure("XAudio2 failed to register the game's engine callback", result);
                return Results::Failure;
            }
            // Set only now, so that CloseOutput never unregisters a callback that XAudio2 refused.
            s_output.isWatched = true;
            return Results::Success;
        }

        // The order is fixed: a source voice can't be created without a mastering voice to play
        // into, and the feed must have its voice before it can queue buffers on it.
        cResult StartVoices(cMixer& mixer, cPlayQueue& requests)
        {
            // The device's own channels and rate: XAudio2 converts the source voice's stereo at 48 kHz to them.
            if (const HRESULT result = s_output.engine->CreateMasteringVoice(&s_output.masteringVoice);
                FAILED(result))
            {
                s_output.masteringVoice = nullptr;
                LogStartFailure("XAudio2 failed to create its mastering voice", result);
                return Results::Failure;
            }
            // Must describe exactly what the mixer writes: interleaved 16-bit stereo. A frame is 2
            // * 2 = 4 bytes, and a second is 48000 * 4 = 192000 bytes.
            WAVEFORMATEX format = {};
            format.wFormatTag = WAVE_FORMAT_PCM;
            format.nChannels = static_cast<WORD>(kOutputChannelCount);
            format.nSamplesPerSec = kOutputRate;
            format.wBitsPerSample = 16;
            format.nBlockAlign = static_cast<WORD>(kOutputChannelCount * sizeof(int16_t));
            format.nAvgBytesPerSec = kOutputRate * format.nBlockAlign;
            // Without pitch control the voice can't be sped up or slowed down, but its rate is
            // still converted to the device's. The feed is handed over as the voice's callback.
            if (const HRESULT result = s_output.engine->CreateSourceVoice(&s_output.sourceVoice, &format,
                                                                         XAUDIO2_VOICE_NOPITCH,
                                                                         XAUDIO2_DEFAULT_FREQ_RATIO, &s_feed);
                FAILED(result))
            {
                s_output.sourceVoice = nullptr;
                LogStartFailure("XAudio2 failed to create the game's source voice", result);
                return Results::Failure;
            }
            s_feed.Begin(mixer, requests, s_output.sourceVoice);
            // Buffers are queued before Start, so the voice has sound to play from its first pass.
            if (const HRESULT result = s_feed.SubmitAll(); FAILED(result))
            {
                LogStartFailure("XAudio2 failed to queue the game's first sound buffers", result);
                return Results::Failure;
            }
            if (const HRESULT result = s_output.sourceVoice->Start(0); FAILED(result))
            {
                LogStartFailure("XAudio2 failed to start the game's source voice", result);
                return Results::Failure;
            }
            return Results::Success;
        }
    }

    cResult StartOutput(cMixer& mixer, cPlayQueue& requests)
    {
        if (s_output.isPlaying)
        {
            return Results::Success;
        }
        const cThreadCom com;
        if (!com.IsUsable())
        {
            LogStartFailure("Windows failed to start COM for the audio devices", com.GetResult());
            return Results::Failure;
        }
        s_engineWatch.isLost.store(false, std::memory_order_relaxed);
        std::string deviceName;
        if (FindOutputDevice(deviceName).IsFailure() || CreateEngine().IsFailure() ||
            StartVoices(mixer, requests).IsFailure())
        {
            CloseOutput();
            return Results::Failure;
        }
        s_output.isPlaying = true;
        Logging::WriteMessage("Sound plays through XAudio2 on %s: %u Hz, %u channels, %u buffers of %u frames",
                              deviceName.c_str(), kOutputRate, kOutputChannelCount,
                              static_cast<unsigned int>(kXAudioBufferCount), kXAudioBufferFrames);
        return Results::Success;
    }

    // Meant to be called again and again: true while sound plays, false before a start, after a
    // stop and once the device is lost. Nothing is released here, so after a loss StopOutput must
    // run before StartOutput can open a device again.
    bool CheckOutput()
    {
        if (!s_output.isPlaying || s_output.isLostReported)
        {
            return false;
        }
        if (!s_engineWatch.isLost.load(std::memory_order_acquire))
        {
            return true;
        }
        s_output.isLostReported = true;
        Logging::WriteMessage("The audio output device went away, so the game plays on without sound");
        return false;
    }

    void ReleaseThreadData()
    {
        // COM, all that the output needs a thread to hold, is released as each call that needed it ends.
    }

    void StopOutput()
    {
        if (!s_output.isPlaying)
        {
            return;
        }
        {
            const cThreadCom com;
            CloseOutput();
        }
        Logging::WriteMessage("The audio output played %llu buffers, %llu of them late (underruns)",
                              static_cast<unsigned long long>(s_feed.bufferCount),
                              static_cast<unsigned long long>(s_feed.lateBufferCount));
    }
}
