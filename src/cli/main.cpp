// Computes the template analysis and prints its formula and temperatures.
#include <cstdio>

#include "thermo/temperatures.h"

using namespace zelk;

int main() {
    SetUpOxideTable();
    const double template5264[NumOxides + 1] = {0,     41.07, 2.46, 12.79, 0.00,  0.00,
                                                11.89, 0.29,  15.07, 11.08, 2.29, 0.41};
    for (int i = 1; i <= NumOxides; ++i)
        Analysis.WtPct[i] = template5264[i];
    Analysis.XAb = 0.37;
    CalcTemperatures(Analysis.WtPct);
    std::printf("amph 5264\n");
    for (int i = 1; i <= NumOxides; ++i)
        std::printf("%s %6.2f wt%% %6.3f cats\n", OxideTable.OxideName[i].c_str(), Analysis.WtPct[i],
                    Analysis.Cats[i]);
    std::printf("warnings:%s\n", Analysis.Warnings.c_str());
    for (int i = 1; i <= 4; ++i)
        std::printf("P %2d kbar  T(ed-tr) %7.2f  T(ed-ri) %7.2f degC\n", 5 * i - 5, Analysis.TEdTr[i],
                    Analysis.TEdRi[i]);
}
