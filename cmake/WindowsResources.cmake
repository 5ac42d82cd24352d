# The Windows programs' resources: the project's icon as an .ico rendered from its SVG, a version
# resource and an application manifest, compiled into each program by windres.
#   lumastrand_windows_resources(<target> "<description>")

set(LUMASTRAND_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)
set(LUMASTRAND_ICON_SVG
    ${PROJECT_SOURCE_DIR}/packaging/icons/hicolor/scalable/apps/com.example.LumaStrand.svg)

# One .ico for both programs (and the installer), with the sizes Explorer, the task bar and the
# title bar ask for; 256 is kept as PNG inside, as Windows reads it.
function(lumastrand_windows_icon out)
    set(ico ${CMAKE_BINARY_DIR}/windows/lumastrand.ico)
    if(NOT TARGET lumastrand_windows_icon)
        find_program(RSVG_CONVERT rsvg-convert REQUIRED)
        find_program(ICOTOOL icotool REQUIRED)
        set(folder ${CMAKE_BINARY_DIR}/windows/icon)
        set(pngs)
        foreach(size 16 20 24 32 40 48 64 128)
            list(APPEND pngs ${folder}/${size}.png)
        endforeach()
        set(commands)
        foreach(size 16 20 24 32 40 48 64 128 256)
            list(APPEND commands COMMAND ${RSVG_CONVERT} --width ${size} --height ${size}
                --output ${folder}/${size}.png ${LUMASTRAND_ICON_SVG})
        endforeach()
        add_custom_command(OUTPUT ${ico}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            ${commands}
            COMMAND ${ICOTOOL} --create --output ${ico} ${pngs} --raw=${folder}/256.png
            DEPENDS ${LUMASTRAND_ICON_SVG}
            VERBATIM)
        add_custom_target(lumastrand_windows_icon DEPENDS ${ico})
    endif()
    set(${out} ${ico} PARENT_SCOPE)
endfunction()

function(lumastrand_windows_resources target description)
    lumastrand_windows_icon(LUMASTRAND_ICON)
    get_target_property(LUMASTRAND_RESOURCE_NAME ${target} OUTPUT_NAME)
    if(NOT LUMASTRAND_RESOURCE_NAME)
        set(LUMASTRAND_RESOURCE_NAME ${target})
    endif()
    set(LUMASTRAND_RESOURCE_DESCRIPTION "${description}")
    set(LUMASTRAND_FILE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
    set(LUMASTRAND_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
    set(LUMASTRAND_MANIFEST ${folder}/${target}.manifest)
    configure_file(${LUMASTRAND_WINDOWS_DIR}/program.manifest.in ${LUMASTRAND_MANIFEST} @ONLY)
    configure_file(${LUMASTRAND_WINDOWS_DIR}/program.rc.in ${folder}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${folder}/${target}.rc)
    # windres reads the icon and the manifest; CMake does not see them in the .rc.
    set_source_files_properties(${folder}/${target}.rc PROPERTIES
        OBJECT_DEPENDS "${LUMASTRAND_ICON};${LUMASTRAND_MANIFEST}")
    add_dependencies(${target} lumastrand_windows_icon)
endfunction()
