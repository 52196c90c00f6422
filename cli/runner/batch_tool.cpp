// tolvar-batch: the batch runner as a program of its own (see batch.h).
#include "runner/batch.h"

int main(int argc, char** argv) { return tolvar::runner::batch_main(argc, argv); }
