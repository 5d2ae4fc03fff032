#pragma once

#include <string>

namespace os {

// The app's folders: documents (XDG data), caches (XDG cache), temporary
// files, settings of this install (XDG config, apart from the data so a
// copied data folder leaves them behind) and the packaged resources. Tests
// point all of them at a fresh root.
class Paths {
public:
    Paths(std::string documents, std::string caches, std::string temporary, std::string resources,
        std::string config = {});
    // The XDG folders of the app named `appName`, and `resources` as given.
    static Paths desktop(const std::string& appName, const std::string& resources);
    // Everything under one root folder (tests, --data-dir).
    static Paths underRoot(const std::string& root, const std::string& resources);

    // Each folder is created (0700) when first asked for.
    std::string documents() const;
    std::string caches() const;
    std::string temporary() const;
    // "" when the paths name no config folder.
    std::string config() const;
    const std::string& resources() const { return resources_; }

    void setResources(std::string resources) { resources_ = std::move(resources); }

    // The user's own pictures folder, outside the app's folders ("" when
    // none is known; never created by the app).
    const std::string& userPictures() const { return userPictures_; }
    void setUserPictures(std::string folder) { userPictures_ = std::move(folder); }
    // Where the desktop keeps the user's pictures: XDG_PICTURES_DIR of the
    // user's folder settings ($XDG_CONFIG_HOME/user-dirs.dirs), else
    // ~/Pictures; "" when it is the home folder itself (the setting's way
    // of saying there is none).
    static std::string desktopPicturesFolder();

private:
    std::string documents_;
    std::string caches_;
    std::string temporary_;
    std::string resources_;
    std::string config_;
    std::string userPictures_;
};

} // namespace os
