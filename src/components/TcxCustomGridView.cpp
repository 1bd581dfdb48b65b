/*
 * Only constructs the abstract view base; storing layouts is left to descendants.
 */
#include "TcxCustomGridView.h"

TcxCustomGridView::TcxCustomGridView(QWidget *parent) : QWidget(parent) {}
