#include "FileContentsTests.h"

#include <Platform/Text.h>

#include <windows.h>

#include <filesystem>
#include <string>

using namespace tevrak;
using namespace tevrak::Platform;
using test::ReadFileContentsTest;

// A file opened for reading can't be shortened by anyone while it is open (the open shares reading only), so a
// regular file always holds the size it reported. What can come short is a file whose reported size is more
// than it holds: Linux's own status files, as Wine shows them on its Z: drive.
const test::sShortFile test::kShortFile = {"Z:\\sys\\devices\\system\\cpu\\online",
                                           "needs Wine's view of the Linux file system", "Windows"};

namespace
{
    // Closes a handle of the test's own when the test ends, however it ends.
    struct sHandle
    {
        HANDLE handle;
        ~sHandle()
        {
            if (handle != INVALID_HANDLE_VALUE)
            {
                CloseHandle(handle);
            }
        }
    };

    std::string OpenMessage(const std::string& path, DWORD errorCode)
    {
        return "Windows failed to open the file \"" + path + "\" for reading: " + GetSystemErrorText(errorCode);
    }
}

TEST_F(ReadFileContentsTest, FailuresGiveTheirResultAndMessageAndLeaveNothingToFree)
{
    test::WriteWholeFile("plain.txt", "not a folder");
    std::filesystem::create_directory("folder");
    const test::sFailureCase cases[] = {
        {"missing.mesh", Results::FileDoesntExist, OpenMessage("missing.mesh", ERROR_FILE_NOT_FOUND)},
        {"no/such/folder/x.mesh", Results::FileDoesntExist,
         OpenMessage("no/such/folder/x.mesh", ERROR_PATH_NOT_FOUND)},
        {"no\\such\\folder\\x.mesh", Results::FileDoesntExist,
         OpenMessage("no\\such\\folder\\x.mesh", ERROR_PATH_NOT_FOUND)},
        {"plain.txt/x.mesh", Results::FileDoesntExist, OpenMessage("plain.txt/x.mesh", ERROR_PATH_NOT_FOUND)},
        {"", Results::FileDoesntExist, OpenMessage("", ERROR_PATH_NOT_FOUND)},
        // A folder is not opened as a file.
        {"folder", Results::Failure, OpenMessage("folder", ERROR_ACCESS_DENIED)},
    };
    for (const auto& testCase : cases)
    {
        test::ExpectFailure(testCase);
    }
}

TEST_F(ReadFileContentsTest, FileOpenElsewhereForWritingWithoutSharingCantBeRead)
{
    test::WriteWholeFile("busy.mesh", "being written");
    const sHandle writer{CreateFileW(L"busy.mesh", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                     nullptr)};
    ASSERT_NE(writer.handle, INVALID_HANDLE_VALUE);
    test::ExpectFailure({"busy.mesh", Results::Failure, OpenMessage("busy.mesh", ERROR_SHARING_VIOLATION)});
}

// A pipe opens like a file, but Wine has no size to give for it.
TEST_F(ReadFileContentsTest, PipeWithoutASizeFailsAtTheSizeQuery)
{
    const std::string path = "\\\\.\\pipe\\tevrak-test-" + directory.Path().filename().string();
    const std::u16string widePath = Utf8ToUtf16(path.c_str());
    const sHandle pipe{CreateNamedPipeW(reinterpret_cast<const wchar_t*>(widePath.c_str()), PIPE_ACCESS_OUTBOUND,
                                        PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr)};
    ASSERT_NE(pipe.handle, INVALID_HANDLE_VALUE);

    sFileContents contents;
    std::string message;
    EXPECT_EQ(ReadFileContents(path.c_str(), contents, &message), Results::Failure);
    EXPECT_EQ(message, "Windows failed to get the size of the file \"" + path +
                           "\": " + GetSystemErrorText(ERROR_INVALID_FUNCTION));
    EXPECT_EQ(contents.data, nullptr);
    EXPECT_EQ(contents.size, 0u);
}

// A file far larger than the memory there is: its size is known, its bytes are never read.
TEST_F(ReadFileContentsTest, FileTooLargeForMemoryFailsItsAllocation)
{
    constexpr uint64_t kSize = uint64_t{1} << 40;
    {
        const sHandle file{CreateFileW(L"huge.mesh", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                       nullptr)};
        ASSERT_NE(file.handle, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(kSize);
        if (!SetFilePointerEx(file.handle, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.handle))
        {
            GTEST_SKIP() << "the file system can't hold a sparse file of 1 TiB: " << GetSystemErrorText(GetLastError());
        }
    }
    sFileContents contents;
    std::string message;
    EXPECT_EQ(ReadFileContents("huge.mesh", contents, &message), Results::OutOfMemory);
    EXPECT_EQ(message, "Failed to allocate 1099511627776 bytes to read in the file \"huge.mesh\"");
    EXPECT_EQ(contents.data, nullptr);
    EXPECT_EQ(contents.size, kSize);
}
