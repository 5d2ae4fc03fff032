// Classes and children of the school.
#include "OperationTable.h"

#include "OperationHelpers.h"

#include "shared/api/ApiPaths.h"

void addStudentinfoOperations(OperationTable& table)
{
    table.add(ApiPath::studentinfo::getClassList, OperationTable::Access::Session, schoolClasses);
}
