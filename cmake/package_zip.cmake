# Makes the player's download, WaypointDistance-<version>.zip, and SHA256SUMS beside it. The
# zip's bytes depend only on the source and the toolchain: its entries go in a fixed order with
# fixed permissions, and with the source's time stamp (see source_revision.cmake) in UTC.
# Run with cmake -P:
#
# -D SOURCE_DIR=... -D VERSION=1.2.3 -D DLL=.../WaypointDistance.asi -D OUTPUT_DIR=...
# -D NOTICES_COMMAND=...   the command that writes THIRD-PARTY-NOTICES.txt into the file named
#                          after it (THIRD_PARTY_NOTICES_COMMAND in the top CMakeLists.txt)
include(${CMAKE_CURRENT_LIST_DIR}/source_revision.cmake)
read_source_revision(${SOURCE_DIR})
source_version(${VERSION} release_version)

# The system the published zips are built on, and every Debian package whose version can change a
# byte of what SHA256SUMS covers (packaging/toolchain_packages.txt, with the version of the
# notices' own Python). scripts/rebuild_release.sh installs each at its version to make the same
# bytes again.
file(STRINGS ${SOURCE_DIR}/scripts/debian_releases.txt publishing REGEX "^[0-9]+ [a-z]+ publishes$")
string(REGEX REPLACE "^([0-9]+) ([a-z]+) .*" "Debian GNU/Linux \\1 (\\2)" release_system "${publishing}")
list(GET NOTICES_COMMAND 0 notices_python)
execute_process(COMMAND ${notices_python} -c "import sys; print('python%d.%d' % sys.version_info[:2])"
                OUTPUT_VARIABLE python OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${SOURCE_DIR}/packaging/toolchain_packages.txt toolchain_packages REGEX "^[^#]")
list(TRANSFORM toolchain_packages REPLACE "PYTHON" "${python}")
# The encoding detector python3-debian imports where it is installed: each release has its own.
foreach(package python3-chardet python3-charset-normalizer)
    execute_process(COMMAND dpkg-query -W -f=\${Status} ${package} OUTPUT_VARIABLE status ERROR_QUIET)
    if(status MATCHES "install ok installed")
        list(APPEND toolchain_packages ${package})
    endif()
endforeach()
set(build_info "WaypointDistance ${release_version}\n\n")
if(SOURCE_COMMIT)
    string(APPEND build_info "Source commit: ${SOURCE_COMMIT}")
    if(SOURCE_CHANGED)
        string(APPEND build_info " (with changes that were not committed)")
    endif()
    string(APPEND build_info "\n")
else()
    string(APPEND build_info "Source: not built from a git work tree\n")
endif()
cmake_host_system_information(RESULT build_system QUERY DISTRIB_PRETTY_NAME)
if(NOT build_system)
    set(build_system "a system that does not name itself")
endif()
string(APPEND build_info "Built on ${build_system} by the windows preset, with these Debian packages,\n"
                         "one \"package=version\" a line, as apt-get install takes them:\n")
foreach(package IN LISTS toolchain_packages)
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
                    OUTPUT_VARIABLE package_version RESULT_VARIABLE missing ERROR_QUIET)
    if(missing)
        string(APPEND build_info "  ${package} not installed\n")
    else()
        string(APPEND build_info "  ${package}=${package_version}\n")
    endif()
endforeach()

set(name WaypointDistance-${VERSION})
set(staging ${OUTPUT_DIR}/${name}-files)
# The zip's entries in their order, and those published beside it (packaging/release_files.txt).
file(STRINGS ${SOURCE_DIR}/packaging/release_files.txt release_files REGEX "^[^#]")
set(entries "")
set(beside "")
foreach(line IN LISTS release_files)
    string(REGEX MATCH "^[^ ]+" entry "${line}")
    list(APPEND entries ${entry})
    if(line MATCHES " beside$")
        list(APPEND beside ${entry})
    endif()
endforeach()
file(REMOVE_RECURSE ${staging})
file(MAKE_DIRECTORY ${staging})
file(COPY_FILE ${DLL} ${staging}/WaypointDistance.asi)
# The install guide: the README's part for players in plain text, in the guide's template.
execute_process(COMMAND ${notices_python} ${SOURCE_DIR}/packaging/install_guide.py ${SOURCE_DIR}/README.md
                        ${SOURCE_DIR}/packaging/INSTALL.txt.in ${staging}/INSTALL.txt COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${SOURCE_DIR}/CHANGELOG.md ${staging}/CHANGELOG.md)
file(COPY_FILE ${SOURCE_DIR}/LICENSE ${staging}/LICENSE.txt)
execute_process(COMMAND ${NOTICES_COMMAND} ${staging}/THIRD-PARTY-NOTICES.txt COMMAND_ERROR_IS_FATAL ANY)
# The time of Debian's archive the packages came from, which a release's build in a fresh root
# is given (scripts/lib.sh): the Date of its suite's Release file.
set(archive_date "$ENV{WAYPOINT_ARCHIVE_DATE}")
if(archive_date)
    if(NOT archive_date MATCHES "^[A-Z][a-z][a-z], [0-9][0-9]? [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] UTC$")
        message(FATAL_ERROR "WAYPOINT_ARCHIVE_DATE is not the Date of a Release file: ${archive_date}")
    endif()
    string(APPEND build_info "Archive date: ${archive_date} (the Date of the Release file of Debian's archive\n"
                             "they came from)\n")
endif()
string(APPEND build_info "Published releases are built on ${release_system}. A build on another\n"
                         "release passes every check but differs in its bytes. The same bytes as this\n"
                         "build's come from the system and the packages above: scripts/rebuild_release.sh\n"
                         "makes them again from this zip and its SHA256SUMS, and says whether they are.\n")
string(APPEND build_info "The licences: LICENSE.txt (the plugin's own, MIT) and THIRD-PARTY-NOTICES.txt, written\n"
                         "from this build's link map, for the code from those packages linked into the plugin.\n")
file(WRITE ${staging}/BUILDINFO.txt "${build_info}")
foreach(entry IN LISTS entries)
    file(CHMOD ${staging}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

set(zip ${OUTPUT_DIR}/${name}.zip)
file(REMOVE ${zip})
execute_process(COMMAND touch --no-create -d @${SOURCE_DATE_EPOCH} ${entries}
                WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
# -X leaves out the owner and the extra time fields; TZ=UTC fixes the DOS times zip stores.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -D -q ${zip} ${entries}
                WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)

# SHA256SUMS covers the zip and, beside it, the plugin and the licences as they are in the zip.
# The plugin beside the zip is the build's own: it is left alone unless it differs.
file(SHA256 ${zip} zip_sum)
set(sums "${zip_sum}  ${name}.zip\n")
foreach(entry IN LISTS beside)
    file(COPY_FILE ${staging}/${entry} ${OUTPUT_DIR}/${entry} ONLY_IF_DIFFERENT)
    file(SHA256 ${staging}/${entry} entry_sum)
    string(APPEND sums "${entry_sum}  ${entry}\n")
endforeach()
file(REMOVE_RECURSE ${staging})
file(WRITE ${OUTPUT_DIR}/SHA256SUMS "${sums}")
message(STATUS "${name}.zip (${release_version}) and SHA256SUMS in ${OUTPUT_DIR}")
