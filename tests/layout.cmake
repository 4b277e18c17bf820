# Fails where the folders stop saying the layering: a front end (crcsmth,
# trkpng, page) including another front end's header, or the core's
# functions over bytes including the host's.
# Usage: cmake -DSOURCE=<src folder> -P layout.cmake
set(front_ends crcsmth trkpng page)
# The parts of the core that go through the host's files.
set(through_host
  picture/convert_picture picture/track_image_file
  tracklist/track_edits tracklist/track_list_file)
file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/*.cc ${SOURCE}/*.h)
set(faults "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  string(REGEX REPLACE "\\.(cc|h)$" "" stem "${source}")
  file(STRINGS ${SOURCE}/${source} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^/\"]+)/.*" "\\1" included "${line}")
    if(included STREQUAL line OR included STREQUAL folder)
      continue()
    endif()
    list(FIND front_ends ${included} front_end)
    if(NOT front_end EQUAL -1)
      list(APPEND faults "${source} includes the front end ${included}")
    endif()
    list(FIND front_ends ${folder} in_front_end)
    list(FIND through_host ${stem} goes_through_host)
    if(included STREQUAL "host" AND in_front_end EQUAL -1 AND
       goes_through_host EQUAL -1 AND NOT folder STREQUAL "host")
      list(APPEND faults "${source}, of the core, includes the host")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The layering is broken:\n  ${text}")
endif()
