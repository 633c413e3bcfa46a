/*
 * Gives the main window a title that names Direct3D.
 */
#include "cVantrel.h"

namespace tevrak
{
    const char* cVantrel::GetWindowTitle() const
    {
        return "Vantrel -- Direct3D";
    }
}
