# Fails when a source file includes a header of a layer above its own, or a header by a path that
# climbs with "..": such an include reaches past the libraries a target links, where this check
# would not see it.
#
# Layers, lowest first; a folder may include its own headers and those of lower layers only.
# The virtual panel (sim) sits beside the dialog (app), on the link and the geometry below both:
# neither includes the other. The desktop application (platform) runs on either; its Qt side is
# split by feature (src/platform/qt/FEATURE, layers qt_FEATURE), ranked among themselves. Tools
# (with the replay library) and the test-support library (tests/support, included as
# "support/...") come next, side by side: neither includes the other. Tests, bench and fuzz sit on
# top and do not include each other. Run as:
#   cmake -DROOT=<source dir> -DSTAMP=<file> -P check_layers.cmake
set(rank_base 0)
set(rank_sensing 10)
set(rank_device 20)
set(rank_scenario 20)
set(rank_calibration 30)
set(rank_screen 40)
set(rank_records 40)
set(rank_app 50)
set(rank_stack 50)
set(rank_sim 50)
set(rank_platform 70)
# The desktop program's feature folders (src/platform/qt/*), above the rest of platform.
set(rank_qt_common 71)
set(rank_qt_displays 72)
set(rank_qt_records 72)
set(rank_qt_system_check 72)
set(rank_qt_sensor_view 72)
set(rank_qt_window 73)
set(rank_qt_check 74)
set(rank_qt_shell 75)
set(rank_tools 80)
set(rank_support 80)
set(rank_tests 90)
set(rank_bench 90)
set(rank_fuzz 90)

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/sim/*.h ${ROOT}/sim/*.cpp
  ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
  ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp)

set(violations "")
foreach(source ${sources})
  # The layer of a file: its folder under src/, tests/support, or its top folder elsewhere.
  string(REGEX REPLACE "^src/([^/]+)/.*" "\\1" layer "${source}")
  if(source MATCHES "^tests/support/")
    set(layer support)
  elseif(source MATCHES "^src/platform/qt/([^/]+)/")
    set(layer qt_${CMAKE_MATCH_1})
  elseif(layer STREQUAL source)
    string(REGEX REPLACE "^([^/]+)/.*" "\\1" layer "${source}")
  endif()
  if(NOT DEFINED rank_${layer})
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" header "${line}")
    if(header MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND violations "${source} includes \"${header}\", which climbs with \"..\"")
      continue()
    endif()
    string(REGEX REPLACE "^([^/]+)/.*" "\\1" target "${header}")
    if(header MATCHES "^platform/qt/([^/]+)/")
      set(target qt_${CMAKE_MATCH_1})
    endif()
    if(target STREQUAL header OR NOT DEFINED rank_${target} OR target STREQUAL layer)
      continue()
    endif()
    if(NOT rank_${target} LESS rank_${layer})
      list(APPEND violations "${source} (${layer}) includes \"${header}\" (${target})")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes against the layering (see docs/design.md):\n  ${text}")
endif()
if(DEFINED STAMP)
  file(TOUCH ${STAMP})
endif()
