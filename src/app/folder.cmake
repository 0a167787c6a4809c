# The program's own help page, compiled in below ":/app/help/" and opened in the desktop's browser.
qt_add_resources(${lib} "app_help" PREFIX "/app/help" BASE ${PROJECT_SOURCE_DIR}/src/app/help
    FILES ${PROJECT_SOURCE_DIR}/src/app/help/index.html)
