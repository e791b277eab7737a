#pragma once

#include <QIcon>

// The shared button pictures: 1 on "&Koniec", 2 on "&Ulož", 7 on "&Hľadaj".
QIcon ImageList1(int index);
