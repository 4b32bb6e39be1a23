# Installs the build into a fresh prefix and checks what landed there, as a user's system would:
# the program starts and answers --version, and the launcher entry, the AppStream metainfo and the
# manual page pass their validators. Run as
#   cmake -DBINARY_DIR=... -DPREFIX=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what} failed (${code}):\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run("cmake --install" ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${PREFIX})
foreach(file bin/mivo lib/mivo/mivo-mpris.so share/mivo/gfx/pmusic.png share/applications/mivo.desktop
        share/metainfo/org.mivo.Mivo.metainfo.xml share/icons/hicolor/scalable/apps/mivo.svg
        share/icons/hicolor/48x48/apps/mivo.png share/icons/hicolor/128x128/apps/mivo.png share/man/man1/mivo.1)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
run("mivo --version" ${PREFIX}/bin/mivo --version)
if(NOT last_output MATCHES "Mivo [0-9]")
  message(FATAL_ERROR "mivo --version printed: ${last_output}")
endif()
run("desktop-file-validate" desktop-file-validate ${PREFIX}/share/applications/mivo.desktop)
run("appstreamcli validate" appstreamcli validate --no-net ${PREFIX}/share/metainfo/org.mivo.Mivo.metainfo.xml)
run("man -l" man -l ${PREFIX}/share/man/man1/mivo.1)
message(STATUS "installed and checked in ${PREFIX}")
