# One engine-style module: Public/ and Private/ sources compiled into an OBJECT
# library (so static registrations are never dropped by the linker). A REFLECTED
# module runs the header tool over its headers first; the generated headers land in
# ${CMAKE_BINARY_DIR}/Generated/<Module>/Inc and the registration code in <Module>.gen.cpp.
#
#   vimbel_module(NAME Engine DIR Platform/Engine REFLECTED DEPS Core CoreUObject)
#
# Modules list every module they include headers from in DEPS. Executables link the
# whole module set with vimbel_link_modules().

set_property(GLOBAL PROPERTY VIMBEL_ALL_MODULES "")

function(vimbel_module)
    cmake_parse_arguments(M "REFLECTED" "NAME;DIR;PACKAGE" "DEPS;SOURCES" ${ARGN})
    set(Root "${CMAKE_SOURCE_DIR}/${M_DIR}")
    if(M_SOURCES)
        set(Sources ${M_SOURCES})
    else()
        if(EXISTS "${Root}/Private" OR EXISTS "${Root}/Public")
            file(GLOB_RECURSE Sources CONFIGURE_DEPENDS "${Root}/Private/*.cpp" "${Root}/Public/*.cpp")
        else()
            # A flat module folder, as the game module is.
            file(GLOB Sources CONFIGURE_DEPENDS "${Root}/*.cpp")
        endif()
    endif()
    file(GLOB_RECURSE Headers CONFIGURE_DEPENDS "${Root}/*.h")

    add_library(${M_NAME} OBJECT ${Sources})
    target_compile_options(${M_NAME} PRIVATE ${VIMBEL_WARNINGS})
    if(EXISTS "${Root}/Public")
        target_include_directories(${M_NAME} PUBLIC "${Root}/Public")
    else()
        target_include_directories(${M_NAME} PUBLIC "${Root}")
    endif()
    if(EXISTS "${Root}/Classes")
        target_include_directories(${M_NAME} PUBLIC "${Root}/Classes")
    endif()
    if(EXISTS "${Root}/Private")
        target_include_directories(${M_NAME} PRIVATE "${Root}/Private")
    endif()
    foreach(Dep ${M_DEPS})
        target_link_libraries(${M_NAME} PUBLIC ${Dep})
    endforeach()
    target_link_libraries(${M_NAME} PUBLIC Threads::Threads)

    if(M_REFLECTED)
        if(NOT M_PACKAGE)
            set(M_PACKAGE "/Script/${M_NAME}")
        endif()
        set(GenDir "${CMAKE_BINARY_DIR}/Generated/${M_NAME}/Inc")
        set(GenCpp "${CMAKE_BINARY_DIR}/Generated/${M_NAME}/${M_NAME}.gen.cpp")
        set(Outputs "${GenCpp}")
        set(Reflected "")
        foreach(H ${Headers})
            file(STRINGS "${H}" Hit REGEX "#include \"[A-Za-z0-9_]+\\.generated\\.h\"")
            if(Hit)
                get_filename_component(Base "${H}" NAME_WE)
                list(APPEND Outputs "${GenDir}/${Base}.generated.h")
                list(APPEND Reflected "${H}")
            endif()
        endforeach()
        add_custom_command(
            OUTPUT ${Outputs}
            COMMAND HeaderTool --module ${M_NAME} --package ${M_PACKAGE} --output-dir "${GenDir}" --gen-cpp "${GenCpp}" ${Reflected}
            DEPENDS HeaderTool ${Reflected}
            COMMENT "Header tool: ${M_NAME}"
            VERBATIM)
        target_sources(${M_NAME} PRIVATE ${Outputs})
        target_include_directories(${M_NAME} PUBLIC "${GenDir}")
    endif()

    set_property(GLOBAL APPEND PROPERTY VIMBEL_ALL_MODULES ${M_NAME})
endfunction()

# Links the object files of every module into Target (optionally leaving some out).
function(vimbel_link_modules Target)
    cmake_parse_arguments(L "" "" "EXCEPT" ${ARGN})
    get_property(All GLOBAL PROPERTY VIMBEL_ALL_MODULES)
    foreach(Module ${All})
        if(NOT Module IN_LIST L_EXCEPT)
            target_link_libraries(${Target} PRIVATE ${Module})
        endif()
    endforeach()
endfunction()

# Runs the header tool over a test executable's own reflected headers (test-only
# classes), as a module named NAME in the script package /Script/NAME, and compiles the
# result into Target.
#
#   vimbel_reflect_test_headers(PlatformEngineTests NAME EngineTestTypes DIR Tests/Platform/Engine)
function(vimbel_reflect_test_headers Target)
    cmake_parse_arguments(R "" "NAME;DIR" "" ${ARGN})
    file(GLOB_RECURSE Headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${R_DIR}/*.h")
    set(GenDir "${CMAKE_BINARY_DIR}/Generated/${R_NAME}/Inc")
    set(GenCpp "${CMAKE_BINARY_DIR}/Generated/${R_NAME}/${R_NAME}.gen.cpp")
    set(Outputs "${GenCpp}")
    set(Reflected "")
    foreach(H ${Headers})
        file(STRINGS "${H}" Hit REGEX "#include \"[A-Za-z0-9_]+\\.generated\\.h\"")
        if(Hit)
            get_filename_component(Base "${H}" NAME_WE)
            list(APPEND Outputs "${GenDir}/${Base}.generated.h")
            list(APPEND Reflected "${H}")
        endif()
    endforeach()
    add_custom_command(
        OUTPUT ${Outputs}
        COMMAND HeaderTool --module ${R_NAME} --package /Script/${R_NAME} --output-dir "${GenDir}" --gen-cpp "${GenCpp}" ${Reflected}
        DEPENDS HeaderTool ${Reflected}
        COMMENT "Header tool: ${R_NAME}"
        VERBATIM)
    target_sources(${Target} PRIVATE ${Outputs})
    target_include_directories(${Target} PRIVATE "${GenDir}")
endfunction()
