#include "core/words/AmountInWordsBg.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* total;
    const char* line;
};

void expectLines(const LineCase* begin, const LineCase* end,
                 const HomeCurrency& home = HomeCurrency::lev()) {
    for (const LineCase* c = begin; c != end; ++c)
        EXPECT_EQ(AmountInWordsBg(QString::fromUtf8(c->total), home), QString::fromUtf8(c->line))
            << "total " << c->total;
}

// The words of the whole leva, trailing spaces included: each integer part is spelled as the
// total "<integer>.00", whose line is the words and " BGL".
TEST(AmountInWordsBg, SpellsTheWholeLeva) {
    const LineCase cases[] = {
        {"7", "седем"},
        {"13", "тринадесет"},
        {"40", "четиридесет"},
        {"68", "шестдесет и осем"},
        {"100", "сто "},
        {"108", "сто и осем"},
        {"111", "сто и единадесет"},
        {"120", "сто двадесет"},
        {"350", "триста петдесет"},
        {"999", "деветстотин деветдесет и девет"},
        {"1000", "хиляда "},
        {"1003", "хиляда и три"},
        {"1011", "хиляда и единадесет"},
        {"1020", "хиляда двадесет"},
        {"1200", "хиляда и двеста "},
        {"1205", "хиляда двеста и пет"},
        {"2018", "две хиляди и осемнадесет"},
        {"5300", "пет хиляди и триста "},
        {"10000", "десет хиляди "},
        {"10015", "десет хиляди и петнадесет"},
        {"12345", "дванадесет хиляди и триста четиридесет и пет"},
        {"21000", "двадесет и една хиляди "},
        {"100000", "сто  хиляди "},
        {"115000", "сто и петнадесет хиляди "},
        {"123456", "сто двадесет и три хиляди и четиристотин петдесет и шест"},
        {"999999", "деветстотин деветдесет и девет хиляди и деветстотин деветдесет и девет"},
        // The rest of the joins after a count of thousands.
        {"10020", "десет хиляди и двадесет"},
        {"10005", "десет хиляди и пет"},
        {"11000", "единадесет хиляди "},
        {"200000", "двеста  хиляди "},
        {"1001", "хиляда и един"},
        {"2002", "две хиляди и два"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(AmountInWordsBg(QString::fromUtf8(c.total) + QStringLiteral(".00")),
                  QString::fromUtf8(c.line) + QStringLiteral(" BGL"))
            << "integer part " << c.total;
}

TEST(AmountInWordsBg, WritesTheWholeLine) {
    const LineCase cases[] = {
        {"1.00", "един BGL"},
        {"7.50", "седем и  0.50 BGL"},
        {"120.00", "сто двадесет BGL"},
        {"120.05", "сто двадесет и  0.05 BGL"},
        {"100.00", "сто  BGL"},
        {"1205.10", "хиляда двеста и пет и  0.10 BGL"},
        {"12345.67", "дванадесет хиляди и триста четиридесет и пет и  0.67 BGL"},
        {"1000000.25", "един милион  и  0.25 BGL"},
    };
    expectLines(std::begin(cases), std::end(cases));
}

// The count of thousands agrees with the feminine "хиляди"; teens keep their one form.
TEST(AmountInWordsBg, CountsThousandsInTheFeminine) {
    const LineCase cases[] = {
        {"21000.00", "двадесет и една хиляди  BGL"},
        {"22000.00", "двадесет и две хиляди  BGL"},
        {"102000.00", "сто и две хиляди  BGL"},
        {"101000.00", "сто и една хиляди  BGL"},
        {"12000.00", "дванадесет хиляди  BGL"},
        {"11000.00", "единадесет хиляди  BGL"},
        // Only the count of thousands changes, not the leva after it.
        {"21021.00", "двадесет и една хиляди и двадесет и един BGL"},
        {"22102.00", "двадесет и две хиляди и сто и два BGL"},
    };
    expectLines(std::begin(cases), std::end(cases));
}

// Millions are counted with the masculine words, join what follows them as the thousands do,
// and take the plural from two on.
TEST(AmountInWordsBg, SpellsMillions) {
    const LineCase cases[] = {
        {"1000000.00", "един милион  BGL"},
        {"2000000.00", "два милиона  BGL"},
        {"21000000.00", "двадесет и един милиона  BGL"},
        {"12000000.00", "дванадесет милиона  BGL"},
        {"100000000.00", "сто  милиона  BGL"},
        {"1000001.00", "един милион и един BGL"},
        {"1000015.00", "един милион и петнадесет BGL"},
        {"1000020.00", "един милион и двадесет BGL"},
        {"1000300.00", "един милион и триста  BGL"},
        {"1001000.00", "един милион и хиляда  BGL"},
        {"1002000.00", "един милион и две хиляди  BGL"},
        {"1015000.00", "един милион и петнадесет хиляди  BGL"},
        {"1021000.00", "един милион и двадесет и една хиляди  BGL"},
        {"1200000.00", "един милион и двеста  хиляди  BGL"},
        {"2345678.90",
         "два милиона и триста четиридесет и пет хиляди и шестстотин седемдесет и осем и  0.90 "
         "BGL"},
        {"999999999.99",
         "деветстотин деветдесет и девет милиона и деветстотин деветдесет и девет хиляди и "
         "деветстотин деветдесет и девет и  0.99 BGL"},
    };
    expectLines(std::begin(cases), std::end(cases));
}

TEST(AmountInWordsBg, SpellsNegativeTotalsAfterMinus) {
    const LineCase cases[] = {
        {"-20.00", "минус двадесет BGL"},
        // The sign must not count as earlier words: a leading teen keeps no "и".
        {"-15.00", "минус петнадесет BGL"},
        {"-15000.40", "минус петнадесет хиляди  и  0.40 BGL"},
        {"-0.50", "минус нула и  0.50 BGL"},
        {"-0.00", "нула BGL"},
    };
    expectLines(std::begin(cases), std::end(cases));
}

// The currency mark and the words for one and two of its units come from the home currency;
// the counts of thousands and millions keep their own gender.
TEST(AmountInWordsBg, TakesTheHomeCurrencysMarkAndUnitWords) {
    const HomeCurrency& euro = HomeCurrency::euro();
    const LineCase cases[] = {
        {"1.00", "едно EUR"},
        {"2.00", "две EUR"},
        {"22.00", "двадесет и две EUR"},
        {"1002.00", "хиляда и две EUR"},
        {"21002.00", "двадесет и една хиляди и две EUR"},
        {"100001.00", "сто  хиляди и едно EUR"},
        {"2.50", "две и  0.50 EUR"},
        {"21.00", "двадесет и едно EUR"},
        {"102.00", "сто и две EUR"},
        {"1001.00", "хиляда и едно EUR"},
        {"12.00", "дванадесет EUR"},
        {"21022.00", "двадесет и една хиляди и двадесет и две EUR"},
        {"2000002.00", "два милиона и две EUR"},
    };
    expectLines(std::begin(cases), std::end(cases), euro);
}

}  // namespace
