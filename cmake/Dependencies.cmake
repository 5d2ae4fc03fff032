# Every dependency is a Debian package installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(simdjson REQUIRED)
find_package(nlohmann_json REQUIRED)
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
find_path(MP3LAME_INCLUDE_DIR lame/lame.h REQUIRED)
add_library(qm_mp3lame INTERFACE)
target_link_libraries(qm_mp3lame INTERFACE ${MP3LAME_LIBRARY})
target_include_directories(qm_mp3lame INTERFACE ${MP3LAME_INCLUDE_DIR})
find_package(ZXing REQUIRED)
# Camera stills are decoded by libjpeg-turbo itself, straight into the pixel store.
find_package(JPEG REQUIRED)
# Playback (libmpv) and encoding (FFmpeg), behind the platform's media interfaces.
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET mpv)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
# The desktop's secret store (the Secret Service), for the install's credential key.
pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Network)
find_package(Qt6 QUIET COMPONENTS Multimedia)
# The in-app web pages' engine; without it web views show pages as text.
find_package(Qt6 QUIET COMPONENTS Quick Qml WebEngineCore WebEngineQuick)
# Debian ships cpp-httplib with a pkg-config file only. The stand-in service
# needs it in every build, the tests for their loopback servers.
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(httplib::httplib ALIAS PkgConfig::CPPHTTPLIB)
if(QM_BUILD_TESTS OR QM_BUILD_BENCH)
  find_package(GTest REQUIRED)
endif()
if(QM_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
