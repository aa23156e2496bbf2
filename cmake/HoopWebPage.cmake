# hoop_web_page(TARGET): makes the browser build's program into the page's files in build/web/:
# TARGET.js and .wasm, TARGET.data with the content (scenes, prefabs, assets) and the two fonts,
# and the page itself (web/: index.html, page.js, the manifest, the service worker, the icons).
function(hoop_web_page target)
    get_filename_component(site "${CMAKE_BINARY_DIR}/.." ABSOLUTE)
    set(fonts /usr/share/fonts/truetype/dejavu)
    foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
        if(NOT EXISTS ${fonts}/${font})
            message(FATAL_ERROR "${fonts}/${font} is missing: tools/setup.sh installs fonts-dejavu-core")
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
    set(src ${PROJECT_SOURCE_DIR})
    set(js_functions ${CMAKE_BINARY_DIR}/sdl-js-functions.json)
    file(WRITE ${js_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
    target_link_options(${target} PRIVATE
        -sENVIRONMENT=web
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=67108864
        # The page's code (web/page.js) keeps the data folder in IndexedDB.
        -lidbfs.js
        "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
        # SDL's sound calls these from its JavaScript; a file, since no shell quoting keeps
        # their '$' whole.
        -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${js_functions}
        # The content goes where the page's --content points, the fonts where the renderer
        # looks by default.
        "SHELL:--preload-file ${src}/scenes@/content/scenes"
        "SHELL:--preload-file ${src}/prefabs@/content/prefabs"
        "SHELL:--preload-file ${src}/assets@/content/assets"
        "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
        "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    )
    # The packed content is part of the link: a changed scene makes it again.
    file(GLOB_RECURSE content CONFIGURE_DEPENDS ${src}/scenes/* ${src}/prefabs/* ${src}/assets/*)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content})

    set(page_files ${src}/web/index.html ${src}/web/page.js ${src}/web/sw.js
        ${src}/web/manifest.webmanifest ${src}/assets/icons/hoophop-256.png
        ${src}/assets/icons/hoophop-512.png)
    set(copies "")
    foreach(file ${page_files})
        get_filename_component(name ${file} NAME)
        list(APPEND copies ${site}/${name})
    endforeach()
    add_custom_command(OUTPUT ${copies}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${site}
        DEPENDS ${page_files}
        COMMENT "The page's files into ${site}")
    add_custom_target(${target}_page ALL DEPENDS ${copies})
endfunction()
