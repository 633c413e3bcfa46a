#pragma once

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevrak::test
{
    // A folder nothing can be written into while this lives: its mode says so, and where that isn't enough (the
    // tests run as root) the file system is told to keep it unchanged. IsLocked() is false where neither works.
    class cLockedFolder
    {
    public:
        explicit cLockedFolder(const std::filesystem::path& path) : m_path(path)
        {
            chmod(m_path.c_str(), 0555);
            if (IsWritable())
            {
                SetImmutable(true);
                m_isImmutable = !IsWritable();
            }
            m_isLocked = !IsWritable();
        }
        ~cLockedFolder()
        {
            if (m_isImmutable)
            {
                SetImmutable(false);
            }
            chmod(m_path.c_str(), 0755);
        }
        cLockedFolder(const cLockedFolder&) = delete;
        cLockedFolder& operator=(const cLockedFolder&) = delete;

        bool IsLocked() const { return m_isLocked; }

    private:
        bool IsWritable() const
        {
            const std::string probe = (m_path / "probe").string();
            const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (file < 0)
            {
                return false;
            }
            close(file);
            unlink(probe.c_str());
            return true;
        }

        void SetImmutable(const bool isImmutable) const
        {
            const int folder = open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
            if (folder < 0)
            {
                return;
            }
            int flags = 0;
            if (ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0)
            {
                flags = isImmutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
                ioctl(folder, FS_IOC_SETFLAGS, &flags);
            }
            close(folder);
        }

        std::filesystem::path m_path;
        bool m_isImmutable = false;
        bool m_isLocked = false;
    };
}
