#pragma once
// The logbook window "Carnet de vol": totals, records, level and achievements, the personal fleet and one
// card per flight, newest first, with its debrief, report and delete actions; the header opens the
// logbook-wide reports. Everything it shows is computed by the core from the file on opening and after
// each deletion; flight cards are built as the pilot scrolls, so a long logbook opens at once.

#include "WindowServices.h"
#include "reports/LogbookActions.h"
#include "reports/LogbookSummary.h"

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>
#include <string>

namespace vantrel {

class TFrmFlightLog : public QDialog {
    Q_OBJECT
public:
    // history: the flights folder holding flight_history.csv.
    static std::unique_ptr<TFrmFlightLog> CreateWithHistory(QWidget* owner, const std::string& history,
                                                            const TWindowServices& services);
    TFrmFlightLog(QWidget* owner, const std::string& history, const TWindowServices& services);

    // The figures of the last build (for the window's own tests).
    const TLogbookView& View() const { return FView; }
    int BuiltCards() const { return FBuiltCards; }
    // Builds the next cards of the history, as scrolling near the end does.
    void BuildMoreCards(int count);

private:
    void BuildHeader(QVBoxLayout* layout);
    void BuildBody();
    void BuildSummary(QVBoxLayout* body);
    void BuildCard(const TLogbookCard& card);
    void DeleteFlight(const TLogbookCard& card);
    void Show(const std::string& message);
    void ScrollMoved(int value);

    TWindowServices FServices;
    TLogbookActions FActions;
    std::string FHistoryDir;
    TLogbookView FView;
    QScrollArea* FScroll = nullptr;
    QWidget* FBody = nullptr;
    QVBoxLayout* FCardsLayout = nullptr;
    QLabel* FTitle = nullptr;
    int FBuiltCards = 0;
};

} // namespace vantrel
