// Checks the TSTP proof in a saved tolvar output against its problem and
// says what was confirmed; exit 0 when the proof is accepted.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "proofs/proof_checker.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tolvar_tstp_check OUTPUT PROBLEM\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  tolvar::testing::TstpCheck c = tolvar::testing::check_tstp_proof(argv[2], text.str());
  for (const std::string& e : c.errors) std::printf("error: %s\n", e.c_str());
  for (const std::string& u : c.unchecked) std::printf("unchecked: %s\n", u.c_str());
  std::printf("%d steps recomputed, %zu unchecked, %zu errors\n", c.steps, c.unchecked.size(),
              c.errors.size());
  return c.errors.empty() ? 0 : 1;
}
