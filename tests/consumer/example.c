#include <stdio.h>
#include <tolvar/tolvar.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int code = RunTOLVAR(argv[1], "/dev/stdout");
  fprintf(stderr, "tolvar finished: %d \n", code);
  return code;
}
