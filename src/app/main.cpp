#include "app/StartUp.h"
#include "forms/Artwork.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(Artwork::AppIcon());
    StartUp startUp;
    return startUp.Run();
}
