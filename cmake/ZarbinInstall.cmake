# `make install` / `cmake --install`: the program and the tool in bin, the desktop entry and the
# icon where desktops look for them. The manual installs itself (tools/manual). The installed
# program recognises its layout by share/zarbin beside its bin folder.
install(TARGETS zarbin zarbin-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/desktop/zarbin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/zarbin.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
