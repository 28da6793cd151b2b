# Every outside library the program uses comes from Debian's packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
# Debian's BulletConfig.cmake is unusable as shipped; pkg-config gives absolute paths.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# FFmpeg's libraries decode the video clips: the container, the codecs, the conversion to RGBA. The program is
# built against their headers and loads the libraries when it first opens a clip, so they are not linked.
pkg_check_modules(FFMPEG REQUIRED libavformat libavcodec libswscale libavutil)
if(TUNDRIX_TESTS)
    find_package(GTest REQUIRED)
endif()
if(TUNDRIX_BENCH)
    find_package(benchmark REQUIRED)
endif()

add_library(tundrix_ffmpeg INTERFACE)
target_include_directories(tundrix_ffmpeg INTERFACE ${FFMPEG_INCLUDE_DIRS})
target_compile_options(tundrix_ffmpeg INTERFACE ${FFMPEG_CFLAGS_OTHER})
target_link_libraries(tundrix_ffmpeg INTERFACE ${CMAKE_DL_LIBS})

add_library(tundrix_deps INTERFACE)
target_link_libraries(tundrix_deps INTERFACE
    Threads::Threads OpenSSL::Crypto nlohmann_json::nlohmann_json glm::glm
    SDL2::SDL2 PkgConfig::SDL2TTF PkgConfig::EPOXY PkgConfig::BULLET)
target_compile_definitions(tundrix_deps INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)
