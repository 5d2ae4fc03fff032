# What keeps a clean build cheap (CI builds from a cold cache on two cores,
# and a newcomer's first `scripts/run` builds the release preset):
#
# QM_UNITY compiles each library and test binary in unity batches: the sources
# of one folder are joined QM_UNITY_BATCH at a time, so the headers are read
# and their inline code generated once per batch rather than once per file.
# Files of one batch share a translation unit: names in anonymous namespaces
# and file-level `static`s must not clash within a folder. A batch never
# reaches beyond its folder, so a new file can clash only with its own
# neighbours. A file that cannot share goes into QM_UNITY_ALONE (path below
# the checkout).
#
# QM_PCH gives each layer a precompiled header of the standard library (and
# GoogleTest with the most included project headers for the tests; the page
# layers, shared and teacher, share one with the headers nearly every page
# includes). In a Debug build with clang the inline functions and template
# instances of a precompiled header are also generated once, into an object of
# its own that the binaries link (QM_PCH_CODEGEN), instead of in every unit
# that uses them: the sanitizers' code for them is most of the work at -O0.
#
# Both are on in the dev and release presets; the fuzz preset builds file by
# file. `tools/compile-alone` compiles named sources (or those changed
# against main) one file a unit, which checks that each header stands alone.
option(QM_UNITY "Compile each target in unity batches per folder" OFF)
set(QM_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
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
  # Each defines a file-local name that a neighbour in its folder defines too.
  src/kit/controller/BCTabItem.cpp
  src/kit/view/UIPlaceHolderTextView.cpp
  src/platform/ui/AlertView.cpp
  tests/kit/view/UIWebViewExTest.cpp
  tests/platform/os/WeakSelfTest.cpp
  # libjpeg's header defines macros (TRUE, LOCAL, GLOBAL, EXTERN, ...) that
  # would reach every file after it in a batch.
  src/platform/qt/JpegDecoder.cpp
  tests/platform/qt/JpegDecoderTest.cpp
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
    set(folders)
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
      # The batch's folder: the file's own.
      get_filename_component(folder "${rel}" DIRECTORY)
      string(MAKE_C_IDENTIFIER "${folder}" key)
      if(NOT key IN_LIST folders)
        list(APPEND folders ${key})
        set(files_${key})
      endif()
      list(APPEND files_${key} ${src})
    endforeach()
    foreach(key IN LISTS folders)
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
