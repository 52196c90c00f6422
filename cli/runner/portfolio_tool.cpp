// tolvar-portfolio: the strategy portfolio as a program of its own (see
// portfolio.h).
#include "runner/portfolio.h"

int main(int argc, char** argv) { return tolvar::runner::portfolio_main(argc, argv); }
