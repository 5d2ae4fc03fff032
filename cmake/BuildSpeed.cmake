# What keeps a clean build cheap (CI builds from a cold cache on two cores,
# and a newcomer's first `scripts/run` builds the release preset):
#
# QM_UNITY compiles each library and test binary in unity batches of about
# QM_UNITY_BATCH sources from all its folders, so the headers are read and
# their inline code and templates generated once per batch rather than once
# per file or per folder. A source's batch is picked by a hash of its path
# among the target's fixed number of batches (QM_UNITY_BATCHES), so adding
# a file changes only its own batch. Files of one batch share a translation
# unit: names in anonymous namespaces, file-level `static`s, a file's own
# namespace brought in by `using namespace`, and macros must not clash
# within a target. A file that cannot share goes into QM_UNITY_ALONE (path
# below the checkout).
#
# QM_PCH gives each layer a precompiled header of the standard library (and
# GoogleTest with the most included project headers for the tests; the page
# layers, shared and teacher, share one with the headers nearly every page
# includes). In a Debug build with clang the inline functions and template
# instances of a precompiled header are also generated once, into an object of
# its own that the binaries link (QM_PCH_CODEGEN), instead of in every unit
# that uses them: the sanitizers' code for them is most of the work at -O0.
#
# QM_OPTIMIZE_PIXELS compiles the few sources that loop over every pixel of
# a picture (drawing, decoding, scaling, code reading, a player's frames)
# with optimisation in a Debug build, sanitizers still on: at -O0 each pixel
# costs a dozen calls of iterator and min/max helpers, and the page tests
# spent a third of their time there.
#
# Both unity batches and precompiled headers are on in the dev and release
# presets; the fuzz preset builds file by file. `tools/compile-alone`
# compiles named sources (or those changed against main) one file a unit,
# which checks that each header stands alone.
option(QM_UNITY "Compile each target in unity batches" OFF)
# Sixteen files a batch compile in about a third less time than batches of
# eight per folder did (a plain variable: a cached value of an older build
# folder does not hold it back).
set(QM_UNITY_BATCH 16)
# The batches of each target, about one for QM_UNITY_BATCH of its files when
# set; raise a count when a target has grown by half.
set(QM_UNITY_BATCHES
  platform=8 platform_qt=1 kit=10 shared=18 teacher=18 standin_lib=4
  test_support_platform=1 test_support=1
  tests_platform=3 tests_kit=4 tests_shared=5 tests_teacher=7 tests_tools=2)
option(QM_PCH "Precompiled headers per layer" OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(qm_pch_codegen_default ON)
else()
  set(qm_pch_codegen_default OFF)
endif()
option(QM_PCH_CODEGEN "Generate a precompiled header's inline code once (clang)" ${qm_pch_codegen_default})
if(QM_PCH AND QM_PCH_CODEGEN)
  # Every unit is compiled alike, so each may build or use any header; a
  # unit that builds no header is not changed by these.
  string(APPEND CMAKE_CXX_FLAGS " -fpch-codegen -fpch-debuginfo")
  # The header's object holds every inline function of the headers, also
  # those the standard library keeps for its own use, whose callees it does
  # not export: the linker drops what nothing calls, and with it their calls.
  add_link_options(-Wl,--gc-sections)
endif()

# Files compiled on their own even in a unity build.
set(QM_UNITY_ALONE
  # Each defines a file-local name that a neighbour defines too.
  src/kit/controller/BCTabItem.cpp
  src/kit/view/EventLoadingView.cpp
  src/kit/view/UIPlaceHolderTextView.cpp
  src/platform/ui/AlertView.cpp
  src/shared/pages/chat/chatmultiphoto/ChatSendMultiPhotoViewController.cpp
  src/shared/view/LittleVideoView.cpp
  src/teacher/pages/classgroup/NoticeManage/AddNoticeViewController.cpp
  src/teacher/pages/dynamic/DynamicViewController.cpp
  src/teacher/pages/index/morningcheck/classteacher/TeacherCheckCell.cpp
  tests/kit/net/DataSilentLoaderTest.cpp
  tests/kit/view/UIWebViewExTest.cpp
  tests/platform/os/WeakSelfTest.cpp
  tests/platform/ui/ScrollViewTest.cpp
  tests/platform/ui/TextEditingTest.cpp
  tests/shared/pages/childrenselector/MultiLayerSelectorTest.cpp
  tests/shared/view/PictureGridsTest.cpp
  tests/teacher/pages/classgroup/ClassCirclePagesTest.cpp
  tests/teacher/pages/classgroup/NewManage/AddNewsViewControllerTest.cpp
  tests/teacher/pages/classgroup/NewManage/studentNews/StudentNewsPagesTest.cpp
  tests/teacher/pages/coursemanager/coursemodify/CourseModifyWizardTest.cpp
  tests/teacher/pages/index/morningcheck/MorningCheckDetailTest.cpp
  tests/teacher/pages/index/morningcheck/register/MomingCheckViewControllerTest.cpp
  tests/teacher/pages/message/MessageViewControllerTest.cpp
  tools/standin/StandinServer.cpp
  tools/standin/UploadOperations.cpp
  tools/standin/UtilOperations.cpp
  # libjpeg's header defines macros (TRUE, LOCAL, GLOBAL, EXTERN, ...) that
  # would reach every file after it in a batch.
  src/platform/qt/JpegCalls.cpp
  src/platform/qt/JpegDecoder.cpp
  src/platform/qt/JpegEncoder.cpp
  tests/platform/qt/JpegDecoderTest.cpp
  tests/platform/qt/JpegEncoderTest.cpp
)

# The pixel loops, optimised in a Debug build (the sanitizers stay on).
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(qm_optimize_pixels_default ON)
else()
  set(qm_optimize_pixels_default OFF)
endif()
option(QM_OPTIMIZE_PIXELS "Compile the pixel loops with -O2 in a Debug build" ${qm_optimize_pixels_default})
set(QM_PIXEL_SOURCES
  src/platform/os/LargeBuffer.cpp
  src/platform/ui/AffineTransform.cpp
  src/platform/ui/Image.cpp
  src/platform/ui/ImageCanvas.cpp
  src/platform/qt/QtImageCodecs.cpp
  src/platform/qt/PngEncoder.cpp
  src/platform/media/CodeReader.cpp
  src/platform/media/MpvStreamPlayer.cpp
  src/kit/util/UIImage+ORV.cpp
  src/shared/pages/media/UIImage+Resize.cpp
)

# The sanitizers' checks make the small helpers these loops call (a rect's
# edges, std::min, a vector's fill) look costly to clang's inliner, and a
# helper left out of line is linked from whichever unit came first, usually
# an -O0 one: a higher threshold keeps them inside the optimised loops.
set(qm_pixel_options -O2)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND qm_pixel_options -mllvm -inline-threshold=3000)
endif()

set(QM_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio>
  <cstdlib> <cstring> <filesystem> <functional> <map> <memory> <mutex>
  <optional> <set> <string> <string_view> <unordered_map> <utility> <variant>
  <vector>)

# Turns on the unity batches and the precompiled header for a target.
# PCH lists headers beyond the standard library ones; PCH_FROM names a target
# (built with the same flags) whose precompiled header this one uses.
function(qm_build_speed target)
  cmake_parse_arguments(ARG "" "PCH_FROM" "PCH" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(batched)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}" OUTPUT_VARIABLE abs)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${abs}")
    if(QM_OPTIMIZE_PIXELS AND rel IN_LIST QM_PIXEL_SOURCES)
      # Its own unit (a source with options of its own leaves the batches),
      # without the layer's header, which was built at -O0.
      set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS "${qm_pixel_options}" SKIP_PRECOMPILE_HEADERS ON)
      continue()
    endif()
    if(rel IN_LIST QM_UNITY_ALONE)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    list(APPEND batched "${rel}|${src}")
  endforeach()
  if(QM_UNITY AND batched)
    list(LENGTH batched n)
    # The number of batches is fixed per target (QM_UNITY_BATCHES), and a
    # file's batch follows from its own path alone, so a file added or
    # removed moves no other file into another batch.
    set(batches 0)
    foreach(entry IN LISTS QM_UNITY_BATCHES)
      if(entry MATCHES "^${target}=([0-9]+)$")
        set(batches ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(batches EQUAL 0)
      math(EXPR batches "(${n} + ${QM_UNITY_BATCH} / 2) / ${QM_UNITY_BATCH}")
      if(batches LESS 1)
        set(batches 1)
      endif()
    endif()
    foreach(entry IN LISTS batched)
      string(REGEX REPLACE "\\|.*$" "" rel "${entry}")
      string(REGEX REPLACE "^[^|]*\\|" "" src "${entry}")
      string(MD5 hash "${rel}")
      string(SUBSTRING "${hash}" 0 6 hash)
      math(EXPR batch "0x${hash} % ${batches}")
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP "batch${batch}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
  if(QM_PCH AND ARG_PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_PCH_FROM})
    # An executable links the code of the header it uses; a library's
    # header brings its code with the library.
    get_target_property(from_type ${ARG_PCH_FROM} TYPE)
    get_target_property(type ${target} TYPE)
    if(QM_PCH_CODEGEN AND from_type STREQUAL "EXECUTABLE" AND type STREQUAL "EXECUTABLE")
      get_target_property(code ${ARG_PCH_FROM} QM_PCH_CODE)
      target_link_libraries(${target} PRIVATE ${code})
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${code})
    endif()
  elseif(QM_PCH)
    target_precompile_headers(${target} PRIVATE ${QM_PCH_STD} ${ARG_PCH})
    if(QM_PCH_CODEGEN)
      qm_pch_code(${target})
    endif()
  endif()
endfunction()

# Compiles the target's precompiled header into an object of the code it
# holds (built with -fpch-codegen) and links it into whatever links the
# target (the target itself for an executable). The object is made from the
# header file, so it is a step of its own outside the target's compile steps,
# which wait for the header.
function(qm_pch_code target)
  get_target_property(bin ${target} BINARY_DIR)
  set(dir ${bin}/CMakeFiles/${target}.dir)
  set(code ${dir}/cmake_pch_code.o)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  get_directory_property(options COMPILE_OPTIONS)
  add_custom_command(OUTPUT ${code}
    COMMAND ${CMAKE_CXX_COMPILER} ${flags} ${options} -fPIC -Wno-unused-command-line-argument
      -c ${dir}/cmake_pch.hxx.pch -o ${code}
    DEPENDS ${dir}/cmake_pch.hxx.pch
    COMMENT "Generating the code of ${target}'s precompiled header"
    VERBATIM)
  add_custom_target(${target}_pch_code DEPENDS ${code})
  set_target_properties(${target} PROPERTIES QM_PCH_CODE ${code})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_libraries(${target} PRIVATE ${code})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${code})
  else()
    target_link_libraries(${target} INTERFACE ${code})
  endif()
endfunction()

# lld links the sanitizer test binaries (several hundred MB with their line
# tables) in about a third of the CPU time of the default linker.
option(QM_LLD "Link with lld when it is installed" ON)
if(QM_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  find_program(QM_LLD_PROGRAM ld.lld)
  if(QM_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
