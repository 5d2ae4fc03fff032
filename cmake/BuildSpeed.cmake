# What keeps a clean build cheap (CI builds from a cold cache on two cores):
#
# QM_UNITY compiles each library and test binary in unity batches: the sources
# of one area (the folder below the layer, e.g. src/kit/data or
# tests/teacher/pages) are joined QM_UNITY_BATCH at a time, so the headers are
# read and their inline code generated once per batch rather than once per
# file. Files of one batch share a translation unit: names in anonymous
# namespaces and file-level `static`s must not clash within an area. A file
# that cannot share goes into QM_UNITY_ALONE (path below the checkout).
#
# QM_PCH gives each layer a precompiled header of the standard library (and
# GoogleTest with the most included project headers for the tests).
#
# Both are on in the dev preset; the release and fuzz presets build file by
# file, which keeps every header checked for being self-contained.
option(QM_UNITY "Compile each target in unity batches per area" OFF)
set(QM_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
option(QM_PCH "Precompiled headers per layer" OFF)

# Files compiled on their own even in a unity build.
set(QM_UNITY_ALONE
  src/kit/controller/BCTabItem.cpp
  src/kit/view/UIPlaceHolderTextView.cpp
  src/platform/ui/AlertView.cpp
  src/platform/ui/Toolbar.cpp
  src/teacher/pages/login/UserLoginViewController.cpp
  # These bring their constants' namespaces in with a file-level `using
  # namespace`, which would reach the files after them in a batch.
  src/teacher/pages/classgroup/ActivityManage/ActivityManageListCell.cpp
  src/teacher/pages/classgroup/ActivityManage/AddActivityViewController.cpp
  src/teacher/pages/classgroup/ActivityManage/studentActivity/StudentActivityDetailHeadView.cpp
  src/teacher/pages/classgroup/ActivityManage/studentActivity/StudentActivityListCell.cpp
  src/teacher/pages/classgroup/NewManage/AddNewOneTopView.cpp
  src/teacher/pages/classgroup/NewManage/AddNewsViewController.cpp
  src/teacher/pages/classgroup/NewManage/studentNews/CommentSubmitView.cpp
  src/teacher/pages/classgroup/NewManage/studentNews/StudentNewsDetailHeadView.cpp
  src/teacher/pages/classgroup/NewManage/studentNews/StudentNewsListCell.cpp
  src/teacher/pages/classgroup/NoticeManage/AddNoticeViewController.cpp
  src/teacher/pages/classgroup/NoticeManage/NoticeManageListCell.cpp
  src/teacher/pages/classgroup/homeEducation/TeacherEducation/EducationNewTaskViewController.cpp
  src/teacher/pages/classgroup/homeEducation/TeacherEducation/EducationUnfinishedCell.cpp
  src/teacher/pages/classgroup/homeEducation/TeacherEducation/HomeEducationDetailViewController.cpp
  src/teacher/pages/classgroup/homeEducation/TeacherEducation/HomeEducationTaskCell.cpp
  src/teacher/pages/classgroup/homeEducation/TeacherEducation/ParentsEducationDetailListCell.cpp
  src/teacher/pages/dynamic/PublishActivityViewController.cpp
  tests/kit/view/UIWebViewExTest.cpp
  tests/teacher/pages/dynamic/PublishActivityViewControllerTest.cpp
  tests/platform/os/WeakSelfTest.cpp
)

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
  if(QM_UNITY)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(areas)
    foreach(src IN LISTS sources)
      if(NOT src MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}" OUTPUT_VARIABLE abs)
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${abs}")
      if(rel IN_LIST QM_UNITY_ALONE)
        set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        continue()
      endif()
      # The area: the first three folders of the path (src/kit/data), or the
      # file's own folder when it lies higher.
      string(REGEX MATCH "^[^/]+/[^/]+/[^/]+/" area "${rel}")
      if(NOT area)
        get_filename_component(area "${rel}" DIRECTORY)
      endif()
      string(MAKE_C_IDENTIFIER "${area}" key)
      if(NOT key IN_LIST areas)
        list(APPEND areas ${key})
        set(files_${key})
      endif()
      list(APPEND files_${key} ${src})
    endforeach()
    foreach(key IN LISTS areas)
      list(LENGTH files_${key} n)
      math(EXPR batches "(${n} + ${QM_UNITY_BATCH} - 1) / ${QM_UNITY_BATCH}")
      set(i 0)
      foreach(src IN LISTS files_${key})
        math(EXPR batch "${i} * ${batches} / ${n}")
        set_source_files_properties(${src} PROPERTIES UNITY_GROUP "${key}${batch}")
        math(EXPR i "${i} + 1")
      endforeach()
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
  if(QM_PCH AND ARG_PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_PCH_FROM})
  elseif(QM_PCH)
    target_precompile_headers(${target} PRIVATE ${QM_PCH_STD} ${ARG_PCH})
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
