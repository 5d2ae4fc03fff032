# Each layer is one static library whose headers are reachable only as
# "<layer>/<path>" through a folder that holds a link to that layer alone.
# A layer sees its own folder and those of the layers it links, so an
# include of a higher layer fails to compile.
function(qm_layer_include_dir target layer_path layer_name)
  set(dir "${CMAKE_BINARY_DIR}/include/${target}")
  file(MAKE_DIRECTORY "${dir}")
  if(NOT EXISTS "${dir}/${layer_name}")
    file(CREATE_LINK "${layer_path}" "${dir}/${layer_name}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${dir}")
endfunction()

# Collects the sources under a folder, leaving out the given subfolders.
function(qm_collect_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
