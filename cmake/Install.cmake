# Installation under the prefix by the freedesktop.org conventions (cmake --install), and
# the Debian package made from it (cpack -G DEB in the build folder).
include(GNUInstallDirs)

install(TARGETS tarsel tarsel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry starts the installed program through the search path.
set(EXEC tarsel)
set(pairs ${TARSEL_SHARE})
while(pairs)
  list(POP_FRONT pairs source place)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/resources/${source})
  get_filename_component(folder ${place} DIRECTORY)
  get_filename_component(name ${place} NAME)
  if(source MATCHES "\\.in$")
    configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/share/${place} @ONLY)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/share/${place})
  endif()
  install(FILES ${source} DESTINATION ${CMAKE_INSTALL_DATADIR}/${folder} RENAME ${name})
endwhile()

# Manual pages carry the project's version and go compressed, as Debian wants them; -n
# keeps the package reproducible.
find_program(GZIP gzip REQUIRED)
foreach(page tarsel.1 tarsel-cli.1)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/man/${page})
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/resources/man/${page}.in ${source} @ONLY)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
                     COMMAND ${GZIP} -9n -c ${source} > ${output}
                     DEPENDS ${source})
  list(APPEND TARSEL_MAN_PAGES ${output})
endforeach()
add_custom_target(tarsel_man_pages ALL DEPENDS ${TARSEL_MAN_PAGES})
install(FILES ${TARSEL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(TARSEL_MAINTAINER "Tarsel maintainers <tarsel@quenby.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarsel)
set(CPACK_PACKAGE_VENDOR Quenby)
set(CPACK_PACKAGE_CONTACT ${TARSEL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmable RPN scientific calculator")
# Lines of the control file's long description, each under 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tarsel is a programmable scientific calculator in reverse Polish notation\n"
    "that works on a stack of typed objects: real and complex numbers, binary\n"
    "integers, strings, lists, vectors, matrices, quantities with units and\n"
    "programs. It comes as a desktop window (tarsel) and as a terminal\n"
    "calculator (tarsel-cli); a calculator's whole state is kept in .TRS\n"
    "documents.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# Debian's own packages find the libraries the programs link (Qt 6, ALSA, readline, the
# C++ runtime); the Wayland platform plugin is wanted on Wayland desktops only.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_STRIP_FILES ON)
# No maintainer scripts: shared-mime-info, desktop-file-utils and hicolor-icon-theme
# watch their folders with dpkg triggers and rebuild their caches themselves.
include(CPack)
