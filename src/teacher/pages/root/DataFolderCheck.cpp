#include "DataFolderCheck.h"

#include "platform/os/Environment.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

std::optional<std::string> DataFolderCheck::noticeForError(int error)
{
    switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
        return std::string(kReadOnlyNotice);
    case ENOENT:
    case ENOTDIR:
        return std::string(kMissingNotice);
    case ENOSPC:
    case EDQUOT:
        return std::string(kFullNotice);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> DataFolderCheck::problem(bool flushed)
{
    const std::string folder = os::Environment::current().paths().documents();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string probe = folder + "/.write-check-" + std::to_string(::getpid());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return noticeForError(errno);
    // A page of bytes, flushed: a full disk refuses it even where the name was taken.
    char page[4096] = {};
    int error = 0;
    if (::write(fd, page, sizeof page) != ssize_t(sizeof page) || (flushed && ::fsync(fd) != 0))
        error = errno ? errno : ENOSPC;
    ::close(fd);
    ::unlink(probe.c_str());
    return error ? noticeForError(error) : std::nullopt;
}
