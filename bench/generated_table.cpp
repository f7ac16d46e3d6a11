// Writes the benchmarks' generated analyses as a CSV table, for benchmarks that run outside
// C++ (bench/python_bench.py): a title, the amphibole's oxides and X(ab) as a spreadsheet
// writes them, and plagioclase columns and a quoted comment that the run passes over.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "generated_analyses.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: generated_table PATH [ANALYSES]\n", stderr);
        return 2;
    }
    const long analyses = argc == 3 ? std::atol(argv[2]) : 100000;
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("title,SiO2_Amp,TiO2_Amp,Al2O3_Amp,Cr2O3_Amp,Fe2O3_Amp,FeO_Amp,MnO_Amp,MgO_Amp,"
               "CaO_Amp,Na2O_Amp,K2O_Amp,XAb_plag,SiO2_Plag,CaO_Plag,Na2O_Plag,comment\r\n",
               file);
    zelk::bench::TGeneratedAnalyses generated;
    std::string row;
    for (long i = 0; i < analyses; ++i) {
        row = "sample " + std::to_string(i) + " rim";
        for (const std::string& text : generated.Next())
            row += "," + text;
        row += ",57.31,8.42,6.37,\"core, \"\"zoned\"\"\"\r\n";
        std::fputs(row.c_str(), file);
    }
    return std::fclose(file) == 0 ? 0 : 1;
}
