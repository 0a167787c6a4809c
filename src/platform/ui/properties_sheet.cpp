// ShowPropertiesSheet through the installed handler, or on standard error.
#include "platform/ui/properties_sheet.h"

#include <cstdio>
#include <utility>

namespace {

// The handler is built on first use and stays empty until SetPropertiesSheetHandler installs one.
TPropertiesSheetHandler& InstalledSheetHandler()
{
    static TPropertiesSheetHandler handler;
    return handler;
}

} // namespace

void ShowPropertiesSheet(const QString& Title, const QList<TPropertyRow>& Rows)
{
    const TPropertiesSheetHandler handler = InstalledSheetHandler();
    if (handler) {
        handler(Title, Rows);
        return;
    }
    // Without a handler, the title is printed, then each row as its name and value, indented by
    // two spaces.
    std::fprintf(stderr, "%s\n", Title.toLocal8Bit().constData());
    for (const TPropertyRow& row : Rows)
        std::fprintf(stderr, "  %s %s\n", row.Name.toLocal8Bit().constData(),
                     row.Value.toLocal8Bit().constData());
}

// It returns the previous handler, so a caller can restore it.
TPropertiesSheetHandler SetPropertiesSheetHandler(TPropertiesSheetHandler Handler_)
{
    return std::exchange(InstalledSheetHandler(), std::move(Handler_));
}
