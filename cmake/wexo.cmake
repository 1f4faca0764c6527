# Re-runs a target's moc step when its list of files changes: a header
# added to a folder after the first configure is otherwise not seen by moc.
function(wexo_autogen_follows target files)
  string(REPLACE ";" "\n" text "${files}")
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL "${text}\n")
    file(WRITE ${list_file} "${text}\n")
    # Ninja's moc step only follows the headers it saw last time.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# Every target with AUTOMOC runs moc through moc_alone (cmake/moc_alone.sh.in),
# which leaves out the include folders: what moc writes for a header does
# not depend on the headers it includes, and reading them was most of its
# time. Runs once, after every folder is added (deferred to the end of the
# top folder, which a fuzz build leaves early).
function(wexo_moc_alone_everywhere)
  get_target_property(moc Qt6::moc IMPORTED_LOCATION)
  set(WEXO_MOC ${moc})
  set(script ${PROJECT_BINARY_DIR}/moc_alone)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc_alone.sh.in ${script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
  wexo_moc_alone_in(${PROJECT_SOURCE_DIR} ${script})
endfunction()

function(wexo_moc_alone_in dir script)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${script})
    endif()
  endforeach()
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subs)
    wexo_moc_alone_in(${sub} ${script})
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL wexo_moc_alone_everywhere)

# The module graph: every library of the project, its folder and the
# targets it declares it uses (the DEPS of wexo_library). The build writes it
# to module_graph.txt, one line a module: name, folder, dependencies, tab
# separated; tests/architecture checks every #include against it.
function(wexo_declare_module name folder)
  list(JOIN ARGN " " deps)
  set_property(GLOBAL APPEND PROPERTY WEXO_MODULE_LINES "${name}\t${folder}\t${deps}")
endfunction()

# The layer of a module, low to high: core, base (the user-interface
# foundation), link (server link and proxies), engine, window, shell, app;
# the application server's modules are the layer server. tests/architecture
# checks that a module's dependencies name only its own or lower layers.
function(wexo_module_layer name layer)
  set(layers core base link engine window shell app server)
  if(NOT layer IN_LIST layers)
    message(FATAL_ERROR "${name}: no layer ${layer} (one of ${layers})")
  endif()
  set_property(GLOBAL APPEND PROPERTY WEXO_MODULE_LAYERS "${name}\t${layer}")
endfunction()

function(wexo_write_module_graph file)
  get_property(lines GLOBAL PROPERTY WEXO_MODULE_LINES)
  list(JOIN lines "\n" text)
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}\n" @ONLY)
  # The engines (wexo_library ENGINE), one a line, beside the graph:
  # tests/architecture checks that they hold no windows.
  get_property(engines GLOBAL PROPERTY WEXO_ENGINE_MODULES)
  list(JOIN engines "\n" text)
  get_filename_component(dir ${file} DIRECTORY)
  file(CONFIGURE OUTPUT ${dir}/engine_modules.txt CONTENT "${text}\n" @ONLY)
  # Each module's layer, "name<TAB>layer" a line.
  get_property(layers GLOBAL PROPERTY WEXO_MODULE_LAYERS)
  list(JOIN layers "\n" text)
  file(CONFIGURE OUTPUT ${dir}/module_layers.txt CONTENT "${text}\n" @ONLY)
endfunction()

# wexo_library(<name> [OPTIMISED] [ENGINE] [LAYER <layer>] [DEPS <targets>...] [EXCLUDE <sub-folders>...])
# One static library per folder: every .cpp and .h of the calling folder
# (and its sub-folders but the excluded ones, which are libraries of their
# own) belongs to it, so adding a file needs no edit here. DEPS are the
# modules (and outside libraries) it may use: its edges in the module graph.
# OPTIMISED keeps the build type's optimisation in a Debug build, for the
# few libraries that the tests spend their time in (wexo_unoptimised).
# ENGINE marks a subsystem's widget-free engine (its windows are a
# sub-folder library): recorded in engine_modules.txt and checked by
# tests/architecture (no Qt Widgets or Gui header, no direct Widgets link).
# LAYER places a library below the engines (core, base, link) or above the
# windows (shell); an engine is of the layer engine, any other library a
# window module (wexo_module_layer).
function(wexo_library name)
  cmake_parse_arguments(ARG "OPTIMISED;ENGINE" "LAYER" "DEPS;EXCLUDE" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  wexo_declare_module(${name} ${folder} ${ARG_DEPS})
  if(ARG_ENGINE)
    if(ARG_LAYER AND NOT ARG_LAYER STREQUAL "engine")
      message(FATAL_ERROR "${name}: an engine is of the layer engine, not ${ARG_LAYER}")
    endif()
    set(ARG_LAYER engine)
    set_property(GLOBAL APPEND PROPERTY WEXO_ENGINE_MODULES ${name})
  elseif(ARG_LAYER STREQUAL "engine")
    # The layer engine is checked as one: no windows.
    message(FATAL_ERROR "${name}: a library of the layer engine is marked ENGINE")
  elseif(NOT ARG_LAYER)
    set(ARG_LAYER window)
  endif()
  wexo_module_layer(${name} ${ARG_LAYER})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(NOT srcs MATCHES "\\.cpp")
    # A folder that has only just been started: an empty unit keeps the
    # library valid until its first source arrives.
    # (Not an empty file, which AUTOMOC warns of at every build.)
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp CONTENT "// No sources yet.\n")
    list(APPEND srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  wexo_autogen_follows(${name} "${srcs}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  wexo_unity_by_folder(${name})
  if(NOT ARG_OPTIMISED)
    wexo_unoptimised(${name})
  endif()
endfunction()

# wexo_test(<name> [DEPS <targets>...] [CASE_SUITES <suites>...] [EXCLUDE <sub-folders>...]):
# one test executable of every .cpp in the calling folder but the excluded
# sub-folders, its GoogleTest suites in a few CTest tests (each case one in
# the suites of CASE_SUITES).
set(WEXO_TEST_SHARD_CASES 40 CACHE STRING "Cases of whole suites that one test process runs at most")
function(wexo_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;CASE_SUITES;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(NOT srcs)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "")
    list(APPEND srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_executable(${name} ${srcs})
  wexo_autogen_follows(${name} "${srcs}")
  target_link_libraries(${name} PRIVATE wexo_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  wexo_unity_by_folder(${name})
  wexo_unoptimised(${name})
  # CTest reads the cases from the executable when it runs
  # (cmake/wexo_gtest_tests.cmake): whole suites in shards of up to
  # WEXO_TEST_SHARD_CASES cases, each shard a CTest test, but a case per
  # process for the suites named in CASE_SUITES.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_ctest.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(wexo_test_name [==[${name}]==])
set(wexo_test_case_suites [==[${ARG_CASE_SUITES}]==])
set(wexo_test_exe [==[$<TARGET_FILE:${name}>]==])
set(wexo_test_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(wexo_shard_cases [==[${WEXO_TEST_SHARD_CASES}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/wexo_gtest_tests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Unity builds: the .cpp files of one folder compile as one unit, so the
# headers are read once a folder. Two files of a folder therefore may not
# give one name to two things of their own (an anonymous namespace or
# static); files of other folders never meet. WEXO_UNITY=OFF builds each
# file alone, with precompiled Qt headers, for a short edit-compile loop.
# Generated sources, and files that include their own .moc, stay units of
# their own.
function(wexo_unity_by_folder target)
  if(NOT WEXO_UNITY)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/wexo_pch.h)
    return()
  endif()
  wexo_shared_pch(${target})
  get_target_property(srcs ${target} SOURCES)
  foreach(src IN LISTS srcs)
    string(FIND "${src}" "${PROJECT_BINARY_DIR}/" generated)
    if(src MATCHES "\\.cpp$" AND NOT generated EQUAL 0)
      # A file with Q_OBJECT classes of its own includes their .moc, whose
      # statics are named after the class alone: it stays a unit of its own.
      file(STRINGS ${src} own_moc REGEX "^#include \"[^\"]*\\.moc\"")
      if(own_moc)
        continue()
      endif()
      get_filename_component(dir ${src} DIRECTORY)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
      string(MAKE_C_IDENTIFIER "${rel}" group)
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${group})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # The moc output of the target's headers joins the unit of the target's
  # folder, last, in place of the unit of its own that AUTOMOC compiles
  # (mocs_compilation.cpp), which read every Qt and project header again.
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(MAKE_C_IDENTIFIER "${rel}" group)
    set(mocs ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp)
    set(unit_mocs ${CMAKE_CURRENT_BINARY_DIR}/${target}_unit_mocs.cpp)
    file(CONFIGURE OUTPUT ${unit_mocs} CONTENT "#include \"${mocs}\"\n")
    set_source_files_properties(${mocs} PROPERTIES HEADER_FILE_ONLY ON)
    set_source_files_properties(${unit_mocs} PROPERTIES UNITY_GROUP ${group} SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE ${unit_mocs})
  endif()
  # A class of a .cpp may hold types of its anonymous namespace; GCC warns
  # of that once the .cpp is included into the unit.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# The sanitizer build (a Debug build with -O1) compiles most code without
# optimisation, in about a third of the time -O1 takes under the
# sanitizers: the tests, the windows and the business rules are large
# functions run a few times a test. The libraries that every test spends
# its time in (the datasets and packets, the server link, the application
# server) keep -O1; the tests take about a quarter longer when they too are
# unoptimised.
function(wexo_unoptimised target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  set_property(TARGET ${target} PROPERTY WEXO_UNOPTIMISED ON)
endfunction()

# WEXO_PCH (tools/test sets it in CI): the folder units and the benchmarks
# of a Debug build read the Qt and standard headers of cmake/wexo_pch.h
# from one precompiled header, made once for the unoptimised units and once
# for those that keep -O1 (clang takes a header only made at the same
# optimisation), in place of parsing them again in every unit. Off
# elsewhere: the header's binary names the build folder, so the compile
# cache would no longer be shared between work trees.
option(WEXO_PCH "Precompiled Qt and standard headers shared by the folder units (Debug)" OFF)
function(wexo_shared_pch target)
  if(WEXO_PCH AND NOT WEXO_FUZZ AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_property(GLOBAL APPEND PROPERTY WEXO_PCH_TARGETS ${target})
  endif()
endfunction()

function(wexo_shared_pch_everywhere)
  get_property(targets GLOBAL PROPERTY WEXO_PCH_TARGETS)
  if(NOT targets)
    return()
  endif()
  set(unit ${PROJECT_BINARY_DIR}/wexo_pch.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "// The unit that makes the shared precompiled header.\n")
  foreach(kind unoptimised optimised)
    add_library(wexo_pch_${kind} OBJECT ${unit})
    target_link_libraries(wexo_pch_${kind} PRIVATE Qt6::Core)
    target_precompile_headers(wexo_pch_${kind} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/wexo_pch.h)
  endforeach()
  wexo_unoptimised(wexo_pch_unoptimised)
  foreach(target IN LISTS targets)
    get_target_property(unoptimised ${target} WEXO_UNOPTIMISED)
    if(unoptimised)
      target_precompile_headers(${target} REUSE_FROM wexo_pch_unoptimised)
    else()
      target_precompile_headers(${target} REUSE_FROM wexo_pch_optimised)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL wexo_shared_pch_everywhere)

# Server-method signatures. Every .sig file under src/proxies/ is turned by
# siggen into a proxy class header and source (wexo_proxies) and into a
# signature table (wexo_signatures, which the application server links too).
function(wexo_proxy_sources out_sources)
  set(root ${PROJECT_SOURCE_DIR}/src/proxies)
  file(GLOB_RECURSE sigs CONFIGURE_DEPENDS ${root}/*.sig)
  set(gen ${PROJECT_BINARY_DIR}/generated)
  set(result "")
  foreach(sig IN LISTS sigs)
    file(RELATIVE_PATH rel ${root} ${sig})
    get_filename_component(dir ${rel} DIRECTORY)
    get_filename_component(stem ${sig} NAME_WE)
    # The folders are made here rather than by a command a file: a second
    # process per file was as costly as the generator itself.
    file(MAKE_DIRECTORY ${gen}/proxies/${dir})
    set(h ${gen}/proxies/${dir}/${stem}_client.h)
    set(c ${gen}/proxies/${dir}/${stem}_client.cpp)
    add_custom_command(
      OUTPUT ${h} ${c}
      COMMAND wexo_siggen --client ${sig} ${h} ${c}
      DEPENDS wexo_siggen ${sig}
      COMMENT "siggen --client ${rel}"
      VERBATIM)
    list(APPEND result ${h} ${c})
  endforeach()
  set(${out_sources} ${result} PARENT_SCOPE)
endfunction()

function(wexo_signature_tables out_sources)
  set(root ${PROJECT_SOURCE_DIR}/src/proxies)
  file(GLOB_RECURSE sigs CONFIGURE_DEPENDS ${root}/*.sig)
  set(gen ${PROJECT_BINARY_DIR}/generated)
  set(result "")
  set(ids "")
  foreach(sig IN LISTS sigs)
    file(RELATIVE_PATH rel ${root} ${sig})
    get_filename_component(dir ${rel} DIRECTORY)
    get_filename_component(stem ${sig} NAME_WE)
    file(MAKE_DIRECTORY ${gen}/signatures/${dir})
    set(t ${gen}/signatures/${dir}/${stem}_sig.cpp)
    add_custom_command(
      OUTPUT ${t}
      COMMAND wexo_siggen --table ${sig} ${t}
      DEPENDS wexo_siggen ${sig}
      COMMENT "siggen --table ${rel}"
      VERBATIM)
    list(APPEND result ${t})
    string(REGEX REPLACE "[^A-Za-z0-9_]" "_" id ${stem})
    list(APPEND ids ${id})
  endforeach()
  # The index of every table, so that the linker keeps them all.
  set(text "// Made by the build.\n#include \"signatures/method_signature.h\"\n")
  foreach(id IN LISTS ids)
    string(APPEND text "const TSignatureFile& SignatureFile_${id}();\n")
  endforeach()
  string(APPEND text "const TSignatureFile* const* WexoSignatureFiles(std::size_t* count) {\n")
  list(LENGTH ids n)
  if(n EQUAL 0)
    string(APPEND text "  *count = 0;\n  return nullptr;\n}\n")
  else()
    string(APPEND text "  static const TSignatureFile* const files[] = {\n")
    foreach(id IN LISTS ids)
      string(APPEND text "      &SignatureFile_${id}(),\n")
    endforeach()
    string(APPEND text "  };\n  *count = sizeof(files) / sizeof(files[0]);\n  return files;\n}\n")
  endif()
  file(CONFIGURE OUTPUT ${gen}/signatures/index.cpp CONTENT "${text}")
  list(APPEND result ${gen}/signatures/index.cpp)
  set(${out_sources} ${result} PARENT_SCOPE)
endfunction()

# The server side of the signatures: per .sig file a header declaring the
# srv:: rule classes and a registration part; the parts of a domain are
# compiled as one unit, and an index registers every file.
function(wexo_server_sources out_sources)
  set(root ${PROJECT_SOURCE_DIR}/src/proxies)
  file(GLOB_RECURSE sigs CONFIGURE_DEPENDS ${root}/*.sig)
  set(gen ${PROJECT_BINARY_DIR}/generated)
  set(result "")
  set(ids "")
  set(dirs "")
  foreach(sig IN LISTS sigs)
    file(RELATIVE_PATH rel ${root} ${sig})
    get_filename_component(dir ${rel} DIRECTORY)
    get_filename_component(stem ${sig} NAME_WE)
    file(MAKE_DIRECTORY ${gen}/srv/${dir})
    set(h ${gen}/srv/${dir}/${stem}.h)
    set(inc ${gen}/srv/${dir}/${stem}_register.inc)
    add_custom_command(
      OUTPUT ${h} ${inc}
      COMMAND wexo_siggen --server ${sig} srv/${dir}/${stem}.h ${h} ${inc}
      DEPENDS wexo_siggen ${sig}
      COMMENT "siggen --server ${rel}"
      VERBATIM)
    set_source_files_properties(${inc} PROPERTIES HEADER_FILE_ONLY ON)
    list(APPEND result ${h} ${inc})
    string(REGEX REPLACE "[^A-Za-z0-9_]" "_" id ${stem})
    list(APPEND ids ${id})
    list(APPEND dirs ${dir})
    string(MAKE_C_IDENTIFIER "${dir}" dir_id)
    list(APPEND parts_${dir_id} ${dir}/${stem}_register.inc)
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    string(MAKE_C_IDENTIFIER "${dir}" dir_id)
    # Weak in this unit only: a method that no rule defines resolves to null.
    set(text "// Made by the build.\n#define WEXO_SERVER_METHOD __attribute__((weak))\n")
    foreach(part IN LISTS parts_${dir_id})
      string(APPEND text "#include \"srv/${part}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${gen}/srv/${dir_id}_register.cpp CONTENT "${text}")
    list(APPEND result ${gen}/srv/${dir_id}_register.cpp)
  endforeach()
  set(text "// Made by the build.\nclass TRuleRegistry;\n")
  foreach(id IN LISTS ids)
    string(APPEND text "void RegisterServerRules_${id}(TRuleRegistry& r);\n")
  endforeach()
  string(APPEND text "void RegisterGeneratedRules(TRuleRegistry& r) {\n")
  foreach(id IN LISTS ids)
    string(APPEND text "  RegisterServerRules_${id}(r);\n")
  endforeach()
  string(APPEND text "}\n")
  file(CONFIGURE OUTPUT ${gen}/srv/index.cpp CONTENT "${text}")
  list(APPEND result ${gen}/srv/index.cpp)
  set(${out_sources} ${result} PARENT_SCOPE)
endfunction()
