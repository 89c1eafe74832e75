#pragma once

#include <functional>

// What the main menu's tiles and its closing do; the program fills them in.
struct MenuActions {
    std::function<void()> printAndStore;        // "Отпечатай и съхрани"
    std::function<void()> showTable;            // "Таблица"
    std::function<void()> openGoods;            // "Стоки и Услуги"
    std::function<void()> compose;              // "Към фактурата"
    std::function<void()> openOwnFirms;         // "Собствени фирми"
    std::function<void()> openBankAccounts;     // "Банкови сметки"
    std::function<void()> openCustomers;        // "Клиенти"
    std::function<void()> openCurrencies;       // "Валута"
    std::function<void()> openIssuedDocuments;  // "Издадени документи"
    std::function<void()> openReports;          // "Справки"
    std::function<void()> backUp;               // "Резервно копие"
    std::function<void()> restore;              // "Възстанови"
    // The automatic backup when the menu closes; it reports its own failure and never stops
    // the close.
    std::function<void()> backUpOnClose;
    // Stores the document settings when the menu closes; false keeps the run going.
    std::function<bool()> saveSettings;
};
