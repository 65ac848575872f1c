# Helpers for the Win32 programs, built with winelib next to the native code.
#
# vp_win32_target(<target> [GUI])
#   Routes the target's compile and link steps through wineg++ and gives it
#   the ".exe" suffix, so the link produces <target>.exe (a launcher script)
#   and <target>.exe.so (the program wine loads).
# vp_add_resources(<target> <file.rc> [include dirs...])
#   Compiles a resource script with wrc and links the result into <target>.
# vp_win32_compile_database()
#   After every target is known: rewrites the compile database at each
#   build so the entries of the Win32 targets name wineg++ (the launcher
#   runs it; CMake records the native compiler).

set(VP_WINE_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/wine-cxx.sh)

function(vp_win32_target target)
  cmake_parse_arguments(W "GUI" "" "" ${ARGN})
  set_target_properties(${target} PROPERTIES RULE_LAUNCH_COMPILE ${VP_WINE_LAUNCHER})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY")
    # A static library is archived by ar; everything else links with wineg++.
    set_target_properties(${target} PROPERTIES RULE_LAUNCH_LINK ${VP_WINE_LAUNCHER})
  endif()
  if(type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES SUFFIX ".exe")
    if(W_GUI)
      target_link_options(${target} PRIVATE -mwindows)
    else()
      target_link_options(${target} PRIVATE -mconsole)
    endif()
  endif()
  # A winelib program is a shared object that wine loads.
  target_compile_options(${target} PRIVATE -fPIC)
  set_property(GLOBAL APPEND PROPERTY VP_WIN32_TARGETS ${target})
endfunction()

function(vp_win32_compile_database)
  get_property(targets GLOBAL PROPERTY VP_WIN32_TARGETS)
  if(NOT targets OR NOT VP_WINEGXX)
    return()
  endif()
  set(list ${CMAKE_BINARY_DIR}/win32_targets.txt)
  string(REPLACE ";" "\n" lines "${targets}")
  file(WRITE ${list} "${lines}\n")
  add_custom_target(vp_compile_database ALL
    COMMAND ${CMAKE_COMMAND} -DDATABASE=${CMAKE_BINARY_DIR}/compile_commands.json
            -DTARGETS=${list} -DWINEGXX=${VP_WINEGXX} -P ${CMAKE_SOURCE_DIR}/cmake/CompileDatabase.cmake
    COMMENT "compile database: wineg++ for the Win32 targets" VERBATIM)
endfunction()

function(vp_add_resources target rcfile)
  get_filename_component(base ${rcfile} NAME_WE)
  get_filename_component(rcabs ${rcfile} ABSOLUTE)
  get_filename_component(rcdir ${rcabs} DIRECTORY)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${base}.res)
  set(incs -I${rcdir})
  foreach(d ${ARGN})
    list(APPEND incs -I${d})
  endforeach()
  file(GLOB deps ${rcdir}/*.h ${rcdir}/*.rc ${rcdir}/*.bmp ${rcdir}/*.ico ${rcdir}/*.cur)
  add_custom_command(OUTPUT ${out}
    COMMAND wrc ${incs} -o ${out} ${rcabs}
    DEPENDS ${rcabs} ${deps}
    COMMENT "wrc ${base}.rc")
  set_source_files_properties(${out} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${out})
endfunction()
