/* Loads libvorlashbbs at run time, creates an object and unloads it again: the library
 * must stay mapped, since its windows live on. Usage: dlopen_client LIBRARY DATA_FOLDER */
#include <dlfcn.h>
#include <stdio.h>

int main(int argc, char** argv) {
  void* h;
  int (*set_data)(const char*);
  void* (*create)(const char*);
  if (argc != 3) return 2;
  h = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 1;
  }
  *(void**)&set_data = dlsym(h, "vorlash_set_data_folder");
  *(void**)&create = dlsym(h, "vorlash_create");
  if (!set_data || !create || set_data(argv[2]) != 0 || !create("Project1.Class1")) {
    fprintf(stderr, "create through dlsym failed\n");
    return 1;
  }
  dlclose(h);
  if (!dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD)) {
    fprintf(stderr, "the library was unloaded while its windows live\n");
    return 1;
  }
  return 0;
}
