# cmake -DBUILD=DIR -DWORK=DIR -DVERSION=V -P install_check.cmake
# Installs the build BUILD under WORK/root with prefix /usr, checks that every
# file a desktop, a shell and Debian's policy need is there, and runs the
# installed programs from WORK/elsewhere, which holds no assets. VERSION is
# the project's version, which the changelog's newest entry must package.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere")
set(root "${WORK}/root")

function(run)
  cmake_parse_arguments(ARG "" "WHAT" "COMMAND" ${ARGN})
  execute_process(COMMAND ${ARG_COMMAND} WORKING_DIRECTORY "${WORK}/elsewhere"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARG_WHAT} failed (${status}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

set(ENV{DESTDIR} "${root}")
run(WHAT "cmake --install" COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix /usr)
unset(ENV{DESTDIR})

set(expected bin/korvane bin/korvane-sim share/applications/korvane.desktop
    share/man/man1/korvane-sim.1.gz share/man/man1/korvane.1.gz
    share/doc/korvane/copyright share/doc/korvane/changelog.Debian.gz
    share/metainfo/io.korvane.Korvane.metainfo.xml)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/korvane.png)
endforeach()
foreach(name ZEP_EXTRACT ZEP_PROPSHOW Source1 Source2 Source3
             IronStar23X23 CopperStar23X23 SilverStar23X23 GoldStar23X23)
  list(APPEND expected share/korvane/assets/${name}.jpg)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${root}/usr/${file}")
    message(FATAL_ERROR "not installed: /usr/${file}")
  endif()
endforeach()

run(WHAT "desktop-file-validate"
    COMMAND desktop-file-validate "${root}/usr/share/applications/korvane.desktop")

run(WHAT "appstreamcli validate"
    COMMAND appstreamcli validate --no-net "${root}/usr/share/metainfo/io.korvane.Korvane.metainfo.xml")

# The copyright file in the machine-readable format: its header and a stanza
# for every file.
file(READ "${root}/usr/share/doc/korvane/copyright" copyright)
foreach(field "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
              "\nUpstream-Name: Korvane\n" "\n\nFiles: \\*\nCopyright: [^\n]+\nLicense: [^\n]+")
  if(NOT copyright MATCHES "${field}")
    message(FATAL_ERROR "the installed copyright file lacks ${field}:\n${copyright}")
  endif()
endforeach()

# Compressed files carry no name and no time stamp (gzip -n), so the same
# text gives the same package; the changelog's newest entry is this version.
set(changelog "${root}/usr/share/doc/korvane/changelog.Debian.gz")
file(READ "${changelog}" header LIMIT 8 HEX)
if(NOT header MATCHES "^1f8b080000000000$")
  message(FATAL_ERROR "changelog.Debian.gz keeps a name or a time stamp (header ${header})")
endif()
run(WHAT "gzip -dc changelog.Debian.gz" COMMAND gzip -dc "${changelog}")
file(WRITE "${WORK}/changelog" "${out}")
run(WHAT "dpkg-parsechangelog" COMMAND dpkg-parsechangelog -l "${WORK}/changelog" -S Version)
string(STRIP "${out}" newest)
string(REPLACE "." "\\." version_pattern "${VERSION}")
if(NOT newest MATCHES "^${version_pattern}-[0-9]+$")
  message(FATAL_ERROR "the changelog's newest entry is ${newest}, the project ${VERSION}")
endif()

# A roll reads the installed assets: no message about missing ones, and the
# pictures it composes can be exported.
file(WRITE "${WORK}/game.play" "roll 7\nenhance\nexport pictures\n")
run(WHAT "installed korvane-sim play" COMMAND "${root}/usr/bin/korvane-sim" play "${WORK}/game.play")
if(out MATCHES "missing" OR NOT out MATCHES "\"cmd\":\"roll 7\",\"ok\":true")
  message(FATAL_ERROR "the installed korvane-sim did not roll from its assets:\n${out}")
endif()
if(NOT EXISTS "${WORK}/elsewhere/pictures/panel.png")
  message(FATAL_ERROR "the installed korvane-sim exported no panel picture")
endif()
run(WHAT "installed korvane-sim lab --help" COMMAND "${root}/usr/bin/korvane-sim" lab --help)

# The window too, without a display: it plays its demo and saves its picture.
run(WHAT "installed korvane --demo-screenshot"
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            "${root}/usr/bin/korvane" --demo-screenshot "${WORK}/window.png")
if(NOT EXISTS "${WORK}/window.png")
  message(FATAL_ERROR "the installed korvane saved no picture")
endif()
message(STATUS "installed into ${root} and ran from ${WORK}/elsewhere")
