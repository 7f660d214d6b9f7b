# The fuzz targets, one executable fuzz_<name> per <name>_fuzz.cpp, linked with libFuzzer's
# main over the program's libraries as they are built here. Included by fuzz/CMakeLists.txt
# (libraries instrumented for coverage, for fuzzing) and by the main project with CALDRIX_FUZZ
# (the sanitized build: the same libraries serve the sanitized tests and the fuzz targets'
# runs over their committed corpora). Either way clang with the address and
# undefined-behaviour sanitizers.

# caldrix_fuzz_target(<name> DEPS <libraries>): fuzz_<name>, also part of `fuzz_targets`.
function(caldrix_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(fuzz_${name} ${CMAKE_CURRENT_LIST_DIR}/${name}_fuzz.cpp)
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                             ${CMAKE_CURRENT_LIST_DIR}/../tests)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer-no-link)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  # The design targets take the string table from the source tree, their program folder.
  target_compile_definitions(fuzz_${name} PRIVATE
    CALDRIX_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/..")
  add_dependencies(fuzz_targets fuzz_${name})
endfunction()

add_custom_target(fuzz_targets)
caldrix_fuzz_target(persist_stream DEPS caldrix_persist)
caldrix_fuzz_target(mesh_record DEPS caldrix_mesh)
caldrix_fuzz_target(dat_package DEPS caldrix_persist)
caldrix_fuzz_target(shape_file DEPS caldrix_outline)
caldrix_fuzz_target(picture_file DEPS caldrix_render)
caldrix_fuzz_target(design_file DEPS caldrix_app)
caldrix_fuzz_target(design_save DEPS caldrix_app)
caldrix_fuzz_target(price_list DEPS caldrix_scene)
caldrix_fuzz_target(time_of_day DEPS caldrix_persist)
caldrix_fuzz_target(settings_profile DEPS caldrix_persist)
caldrix_fuzz_target(model_file DEPS caldrix_models)
caldrix_fuzz_target(tree_seed DEPS caldrix_trees)
caldrix_fuzz_target(model_3ds DEPS caldrix_models)
caldrix_fuzz_target(ies_profile DEPS caldrix_lights)
caldrix_fuzz_target(style_file DEPS caldrix_app)
caldrix_fuzz_target(location_reply DEPS caldrix_environment)
caldrix_fuzz_target(movie_file DEPS caldrix_materials)
caldrix_fuzz_target(design_load DEPS caldrix_app)
# The converter's reading, in the target's own process as in the converter's.
find_package(assimp REQUIRED)
caldrix_fuzz_target(model_convert DEPS caldrix_models assimp::assimp)
target_sources(fuzz_model_convert PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../src/importer/converter.cpp)

# Writes the seed corpora: fuzz_seeds <corpus folder>.
add_executable(fuzz_seeds ${CMAKE_CURRENT_LIST_DIR}/seeds.cpp)
target_include_directories(fuzz_seeds PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                           ${CMAKE_CURRENT_LIST_DIR}/../tests)
target_link_libraries(fuzz_seeds PRIVATE caldrix_app caldrix_outline caldrix_mesh caldrix_render)
target_link_options(fuzz_seeds PRIVATE -fsanitize=address,undefined)
target_compile_definitions(fuzz_seeds PRIVATE CALDRIX_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/..")

# Writes the mesh records' seeds with the stand-in material record of the mesh tests, which
# must not meet the program's own material record in one program.
add_executable(fuzz_mesh_seeds ${CMAKE_CURRENT_LIST_DIR}/meshseeds.cpp)
target_include_directories(fuzz_mesh_seeds PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                           ${CMAKE_CURRENT_LIST_DIR}/../tests)
target_link_libraries(fuzz_mesh_seeds PRIVATE caldrix_mesh)
target_link_options(fuzz_mesh_seeds PRIVATE -fsanitize=address,undefined)
