# The layers of src/ as the build enforces them, from the one table src/layers.txt (lowest
# first; the layers on one line are siblings). Headers are named from src/ ("model/...");
# a layer's library gets no src/ on its include path but a folder of its own,
#   <build>/layer-include/<layer>/<folder> -> src/<folder>
# holding links to its own folder and those of the layers below it. So an include that runs
# back up or sideways does not compile, even of a header alone, and an edit of a header shows
# at once. What a library passes on to what links it is that folder, so the tests and the
# benchmarks see what they link. scripts/check-layers.sh tells the same from the sources.

set(ZFS_LAYER_TABLE ${PROJECT_SOURCE_DIR}/src/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZFS_LAYER_TABLE})

# ZFS_LAYERS: every layer of the table, lowest first; ZFS_LAYER_LEVEL_<layer>: its line.
set(ZFS_LAYERS "")
file(STRINGS ${ZFS_LAYER_TABLE} zfs_layer_lines REGEX "^[a-z]")
set(zfs_level 0)
foreach(line IN LISTS zfs_layer_lines)
  string(REGEX MATCHALL "[a-z0-9_]+" names "${line}")
  foreach(name IN LISTS names)
    list(APPEND ZFS_LAYERS ${name})
    set(ZFS_LAYER_LEVEL_${name} ${zfs_level})
  endforeach()
  math(EXPR zfs_level "${zfs_level} + 1")
endforeach()

# zfs_layer_may_see(layer other result): whether layer's files may include other's headers.
function(zfs_layer_may_see layer other result)
  if(layer STREQUAL other OR ZFS_LAYER_LEVEL_${other} LESS ZFS_LAYER_LEVEL_${layer})
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# zfs_apply_layers(): after every layer's library is defined, gives each (zfs_<layer>) its
# include folder, and refuses a link line that names a layer it may not see. A layer whose
# folder or library does not exist yet is passed over.
function(zfs_apply_layers)
  set(root ${PROJECT_BINARY_DIR}/layer-include)
  foreach(layer IN LISTS ZFS_LAYERS)
    if(NOT TARGET zfs_${layer})
      continue()
    endif()
    set(folder ${root}/${layer})
    file(MAKE_DIRECTORY ${folder})
    set(wanted "")
    foreach(other IN LISTS ZFS_LAYERS)
      zfs_layer_may_see(${layer} ${other} may)
      if(may AND IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${other})
        list(APPEND wanted ${other})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${other} ${folder}/${other} SYMBOLIC)
      endif()
    endforeach()
    # A link left from an earlier table goes (file(REMOVE) takes the link, not its target).
    file(GLOB present RELATIVE ${folder} LIST_DIRECTORIES true ${folder}/*)
    foreach(entry IN LISTS present)
      if(NOT entry IN_LIST wanted)
        file(REMOVE ${folder}/${entry})
      endif()
    endforeach()
    target_include_directories(zfs_${layer} PUBLIC ${folder})

    get_target_property(links zfs_${layer} LINK_LIBRARIES)
    get_target_property(interfaceLinks zfs_${layer} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interfaceLinks)
      if(link MATCHES "^zfs_(.+)$" AND CMAKE_MATCH_1 IN_LIST ZFS_LAYERS)
        zfs_layer_may_see(${layer} ${CMAKE_MATCH_1} may)
        if(NOT may)
          message(FATAL_ERROR "zfs_${layer} links ${link}, a layer it may not see (src/layers.txt)")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
