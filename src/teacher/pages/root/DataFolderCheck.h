#pragma once

#include <optional>
#include <string>

// Whether the app's data folder takes what the app keeps: a small file is
// written, read back and removed in the documents folder. A folder that is
// read-only, missing (and cannot be made) or full answers what the user is
// told, in the interface's words, with what still works.
class DataFolderCheck {
public:
    static constexpr const char* kReadOnlyNotice
        = "本机数据文件夹不可写入，登录状态、聊天草稿和设置都无法保存。仍可登录并查看、发送内容；"
          "请检查该文件夹的权限后重新打开应用。";
    static constexpr const char* kMissingNotice
        = "找不到本机数据文件夹，也无法创建。仍可登录并查看、发送内容，但不会保存任何内容；"
          "请检查数据文件夹的位置后重新打开应用。";
    static constexpr const char* kFullNotice
        = "本机存储空间已满，新的内容无法保存，已保存的内容不受影响。仍可查看内容；请清理磁盘空间后重试。";

    // The notice for the documents folder, or nullopt when it takes a file.
    // `flushed` waits for the disk to take the bytes (a full disk may accept
    // them into memory first); without it the check costs no disk wait.
    static std::optional<std::string> problem(bool flushed = true);
    // The notice for a failed write with that errno value, or nullopt when
    // the error says nothing about the folder.
    static std::optional<std::string> noticeForError(int error);
};
